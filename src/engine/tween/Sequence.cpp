/*
 * Plays child tweens and callbacks placed on one shared time axis. The building calls turn each
 * addition into an item with a start and a length, kept sorted by start, and are refused once the
 * sequence has started. Render splits a step of the total time into passes over single loops,
 * RenderLoop mirrors a pass for odd yoyo loops, and GotoLocal walks the items it touches, firing
 * callbacks and moving children to their own local time. mFresh carries over from one render to
 * the next whether items at time 0 are still due.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Float durations against summed frame deltas: a time this close to an item's start counts as reached.
constexpr double kEps = 1e-6;

// The delay counts once and the duration once per loop: delay 0.5, duration 1 and 3 loops take
// 3.5. The flag is set just for an endless tween, so callers must clear it first.
double ItemLength(const Tween& t, bool& warnedLoops) {
    int loops = t.Loops();
    if (loops < 0) {
        warnedLoops = true;
        loops = 1;
    }
    return double(t.Delay()) + double(t.Duration()) * loops;
}
} // namespace

bool Sequence::CanAdd(const TweenPtr& tween, const char* what) {
    if (!IsActive()) return false;
    if (HasStarted()) {
        Log::Error("tween sequence of '", TargetName(), "': ", what, " after it started is ignored");
        return false;
    }
    // Intervals and callbacks pass no tween, so the checks above are all they need.
    if (!tween) return true;
    if (tween.get() == this || !tween->IsActive() || tween->IsNested() || tween->HasStarted()) {
        Log::Error("tween sequence of '", TargetName(), "': ", what, " of a tween that is nested, killed or started is ignored");
        return false;
    }
    return true;
}

void Sequence::Adopt(const TweenPtr& tween) {
    tween->mParent = this;
    if (tween->IsSpeedBased()) Log::Warning("tween sequence of '", TargetName(), "': a nested tween cannot be speed based; its speed is used as its duration");
}

void Sequence::AddItem(double start, TweenPtr tween, Callback callback) {
    Item item;
    item.start = std::max(0.0, start);
    item.tween = std::move(tween);
    item.callback = std::move(callback);
    item.order = mNextOrder++;
    if (item.tween) {
        bool endless = false;
        item.length = ItemLength(*item.tween, endless);
        if (endless) Log::Warning("tween sequence of '", TargetName(), "': an endless nested tween plays one loop");
        Adopt(item.tween);
    }
    // The sequence grows to the latest end among its items; something inserted inside the current
    // length leaves it alone.
    mDuration = std::max<float>(mDuration, float(item.start + item.length));
    mItems.push_back(std::move(item));
    Sort();
}

void Sequence::Sort() {
    std::stable_sort(mItems.begin(), mItems.end(), [](const Item& a, const Item& b) {
        return a.start != b.start ? a.start < b.start : a.order < b.order;
    });
}

void Sequence::ShiftAll(double by) {
    for (Item& i : mItems) i.start += by;
    mLastStart += by;
    mDuration = float(mDuration + by);
}

// mLastStart remembers where this tween begins, for a later Join. Append A (1 s), Join B (2 s),
// Append C puts A and B at 0 and C at 2, since B has stretched the duration.
Sequence& Sequence::Append(TweenPtr tween) {
    if (!tween || !CanAdd(tween, "Append")) return *this;
    mLastStart = mDuration;
    AddItem(mLastStart, std::move(tween), nullptr);
    return *this;
}

Sequence& Sequence::Join(TweenPtr tween) {
    if (!tween || !CanAdd(tween, "Join")) return *this;
    AddItem(mLastStart, std::move(tween), nullptr);
    return *this;
}

Sequence& Sequence::Prepend(TweenPtr tween) {
    if (!tween || !CanAdd(tween, "Prepend")) return *this;
    bool endless = false;
    // The length is needed before the tween is moved away, to make room at the front. The endless
    // flag is dropped here because AddItem gives the warning.
    const double length = ItemLength(*tween, endless);
    ShiftAll(length);
    mLastStart = 0.0;
    AddItem(0.0, std::move(tween), nullptr);
    return *this;
}

Sequence& Sequence::Insert(float atTime, TweenPtr tween) {
    if (!tween || !CanAdd(tween, "Insert")) return *this;
    mLastStart = std::max(0.0f, atTime);
    AddItem(mLastStart, std::move(tween), nullptr);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (!CanAdd(nullptr, "AppendInterval")) return *this;
    // No item is stored; the longer duration alone pushes the next Append back. mLastStart stays,
    // so a Join still lines up with the last tween.
    mDuration += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (!CanAdd(nullptr, "PrependInterval")) return *this;
    ShiftAll(std::max(0.0f, seconds));
    return *this;
}

Sequence& Sequence::AppendCallback(Callback fn) {
    if (!fn || !CanAdd(nullptr, "AppendCallback")) return *this;
    AddItem(mDuration, nullptr, std::move(fn));
    return *this;
}

// Nothing shifts. Among items at 0 the insertion order decides, so this one comes after those
// already there.
Sequence& Sequence::PrependCallback(Callback fn) {
    if (!fn || !CanAdd(nullptr, "PrependCallback")) return *this;
    AddItem(0.0, nullptr, std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, Callback fn) {
    if (!fn || !CanAdd(nullptr, "InsertCallback")) return *this;
    AddItem(std::max(0.0f, atTime), nullptr, std::move(fn));
    return *this;
}

void Sequence::Startup() { mFresh = true; }

void Sequence::Render(double prevTime, double newTime, bool fire) {
    if (mDuration <= 0.0f) {
        // Everything sits at 0: one forward render fires it all once.
        if (mFresh) GotoLocal(0.0, 0.0, fire, true);
        mFresh = false;
        return;
    }
    int loopA = 0, loopB = 0;
    double localA = 0.0, localB = 0.0;
    LoopPosition(prevTime, loopA, localA);
    LoopPosition(newTime, loopB, localB);
    const bool restartLoops = GetLoopType() != LoopType::Yoyo;

    if (newTime < prevTime) {
        // Moving backwards (a yoyo parent, Restart or Goto).
        if (loopA == loopB) {
            // Within one loop the step is simply played in reverse, callbacks included.
            RenderLoop(loopA, localA, localB, fire, false);
        } else {
            // Crossing into an earlier loop isn't played back loop by loop: the children are
            // rewound and the target loop is run up to its position without firing.
            RewindChildren();
            RenderLoop(loopB, 0.0, localB, false, true);
        }
        if (newTime <= 0.0) mFresh = true;
        return;
    }

    // GotoLocal leaves out the start of its range, so a callback at exactly 0 would be missed on
    // the first step without this flag.
    const bool includeStart = mFresh && prevTime <= 0.0;
    mFresh = false;
    if (loopA == loopB) {
        RenderLoop(loopA, localA, localB, fire, includeStart);
        return;
    }
    // The rest of the old loop comes first, then any whole loops, then part of the last. With a
    // duration of 1, going from 0.8 in loop 0 to 0.3 in loop 2 renders 0.8 to 1, 0 to 1 and 0 to
    // 0.3.
    RenderLoop(loopA, localA, mDuration, fire, includeStart);
    // Very short loops under a long frame: play at most this many in one pass.
    constexpr int kMaxLoopsPerPass = 1000;
    int first = loopA + 1;
    if (loopB - first > kMaxLoopsPerPass) first = loopB - kMaxLoopsPerPass;
    for (int loop = first; loop <= loopB && IsActive(); ++loop) {
        // A restarting loop begins again from the start values and fires its callbacks at 0 each
        // time. A yoyo loop carries on from where the last one turned, so including its start
        // would fire a callback at the turn twice.
        if (restartLoops) RewindChildren();
        RenderLoop(loop, 0.0, loop == loopB ? localB : double(mDuration), fire, restartLoops);
    }
}

void Sequence::RenderLoop(int loop, double from, double to, bool fire, bool includeStart) {
    // With a duration of 2, a step from 0.5 to 1.25 in an odd loop becomes 1.5 to 0.75, which
    // GotoLocal plays backwards.
    if (GetLoopType() == LoopType::Yoyo && (loop % 2) == 1) GotoLocal(mDuration - from, mDuration - to, fire, false);
    else GotoLocal(from, to, fire, includeStart);
}

void Sequence::GotoLocal(double from, double to, bool fire, bool includeStart) {
    auto keep = shared_from_this(); // callbacks may drop the last outside handle
    if (to >= from) {
        for (size_t i = 0; i < mItems.size() && IsActive(); ++i) {
            Item& item = mItems[i];
            if (item.callback) {
                const double at = item.start;
                // The range excludes from and includes to, so adjoining steps fire a callback on
                // their shared boundary once.
                if (fire && ((from + kEps < at && at <= to + kEps) || (includeStart && std::abs(at - from) <= kEps)))
                    Fire(item.callback, "sequence callback");
                continue;
            }
            if (!item.tween || to + kEps < item.start) continue;
            // An item at 1 with length 2 turns a step from 0.5 to 1.75 into 0 to 0.75 of its own
            // time.
            const double childFrom = std::clamp(from - item.start, 0.0, item.length);
            const double childTo = std::clamp(to - item.start, 0.0, item.length);
            // A child that has no distance to cover is still moved if it never started, as with
            // one of zero length, or if this pass includes its start.
            if (childTo != childFrom || !item.tween->HasStarted() || (includeStart && childFrom == 0.0))
                MoveChild(item, childTo, fire);
        }
    } else {
        // Backwards, later items are undone first, and a child that never started has nothing to
        // undo.
        for (size_t n = mItems.size(); n > 0 && IsActive(); --n) {
            Item& item = mItems[n - 1];
            if (item.callback) {
                if (fire && to - kEps <= item.start && item.start < from - kEps) Fire(item.callback, "sequence callback");
                continue;
            }
            if (!item.tween || from + kEps < item.start || !item.tween->HasStarted()) continue;
            const double childFrom = std::clamp(from - item.start, 0.0, item.length);
            const double childTo = std::clamp(to - item.start, 0.0, item.length);
            if (childTo != childFrom) MoveChild(item, childTo, fire);
        }
    }
}

// childTime counts from the item's start and so spans the child's delay and loops. A child that
// throws or has lost its target is killed alone; the sequence goes on with the others.
void Sequence::MoveChild(Item& item, double childTime, bool fire) {
    Tween& child = *item.tween;
    if (!child.IsActive()) return;
    if (!child.TargetAlive()) {
        child.KillInternal(false);
        return;
    }
    try {
        child.GotoPosition(childTime, fire);
    } catch (const std::exception& e) {
        Log::Error("exception in nested tween of '", child.TargetName(), "': ", e.what());
        child.KillInternal(false);
    } catch (...) {
        Log::Error("unknown exception in nested tween of '", child.TargetName(), "'");
        child.KillInternal(false);
    }
}

void Sequence::RewindChildren() {
    // Latest first, so where several items drive one value the earliest start value wins.
    for (size_t n = mItems.size(); n > 0; --n) {
        Item& item = mItems[n - 1];
        // If A moved x from 0 to 1 and B then started from 1, B puts back 1 before A puts back 0.
        if (item.tween && item.tween->HasStarted() && item.tween->Elapsed() > 0.0) MoveChild(item, 0.0, false);
    }
}

// Children still active end with their sequence, but one whose target is gone is killed without
// firing.
void Sequence::OnKilled(bool fire) {
    for (Item& item : mItems)
        if (item.tween && item.tween->IsActive()) item.tween->KillInternal(fire && item.tween->TargetAlive());
}

void Sequence::ReleaseFunctions() {
    Tween::ReleaseFunctions();
    for (Item& item : mItems) item.callback = nullptr;
}

} // namespace engine
