/*
 * Runs the clock that tween types share: delay, loops, easing, callbacks and the end of life.
 * Advance adds frame time and GotoPosition turns the position into a Render call followed by the
 * callbacks; Complete and Goto use that same path. Position counts the delay, while Render gets
 * time after it. Callbacks may kill the tween, so mActive is tested again after they run.
 * KillInternal is the one way out and ends by releasing the stored functions.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Durations are floats and frame deltas add up in doubles: times this close count as reached.
constexpr double kTimeEpsilon = 1e-6;

bool HasOwner(const std::weak_ptr<const Object>& w) {
    // An empty weak pointer (never owned) orders equal to a default one; an expired one does not.
    std::weak_ptr<const Object> empty;
    // Compares ownership rather than expiry, so a target that was owned and is now gone still
    // counts as having had an owner.
    return w.owner_before(empty) || empty.owner_before(w);
}
} // namespace

// ---- settings ----------------------------------------------------------------------------------------------

const Object* Tween::KeyOf(const Object* target) {
    if (auto* rect = dynamic_cast<const ui::RectTransform*>(target); rect && rect->GetGameObject()) return rect->GetGameObject();
    return target;
}

Tween& Tween::SetTarget(const Object* target) {
    target = KeyOf(target);
    mTargetKey = target;
    mTarget.reset();
    mTracksTarget = false;
    if (target) {
        mTarget = target->weak_from_this();
        // A target not held by a shared_ptr yields an empty weak pointer. It is then not tracked,
        // and TargetAlive reports true for it.
        mTracksTarget = HasOwner(mTarget);
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    mDelay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    // Any negative count becomes -1, the one value stored for endless.
    mLoops = loops < 0 ? -1 : std::max(1, loops);
    mLoopType = type;
    return *this;
}

Tween& Tween::SetEase(Ease ease, float overshoot, float period) {
    mEase = ease == Ease::Unset ? Ease::OutQuad : ease;
    mOvershoot = overshoot;
    mPeriod = period;
    return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignoreTimeScale) {
    mIgnoreTimeScale = ignoreTimeScale;
    return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
    mSpeedBased = speedBased;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    mAutoKill = autoKill;
    return *this;
}

Tween& Tween::SetId(std::string id) {
    mId = std::move(id);
    return *this;
}

Tween& Tween::OnStart(Callback fn) {
    mOnStart = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(Callback fn) {
    mOnUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnStepComplete(Callback fn) {
    mOnStepComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(Callback fn) {
    mOnComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(Callback fn) {
    mOnKill = std::move(fn);
    return *this;
}

// ---- control -----------------------------------------------------------------------------------------------

void Tween::Play() {
    if (mActive && !mParent) mPaused = false;
}

void Tween::Pause() {
    if (mActive && !mParent) mPaused = true;
}

void Tween::TogglePause() {
    if (mActive && !mParent) mPaused = !mPaused;
}

void Tween::Kill(bool complete) {
    if (!mActive || mParent) return;
    if (complete) Complete();
    // Complete may already have killed the tween, through auto-kill or a callback, so this only
    // covers one that is still active.
    if (mActive) KillInternal(true);
}

void Tween::Complete() {
    if (!mActive || mParent) return;
    if (!mComplete) {
        // Starting comes first because a speed-based tween has no real duration until Startup has
        // run, and the end position below depends on it.
        if (!mStarted) GotoPosition(mDelay, true); // starts it (OnStart) when it has not started yet
        if (!mActive) return;
        // An endless tween ends with its current loop: it becomes a finite one of that many loops.
        if (IsEndless()) mLoops = CompletedLoopsAt(Elapsed()) + 1;
        GotoPosition(mDelay + FullDuration(), true);
    }
    if (mActive && mComplete && mAutoKill) KillInternal(true);
}

// mStarted stays set, so the next pass runs neither Startup nor OnStart again.
void Tween::Restart() {
    if (!mActive || mParent) return;
    if (mStarted) Render(Elapsed(), 0.0, false);
    mPosition = 0.0;
    mComplete = false;
    mPaused = false;
}

void Tween::Goto(float seconds, bool andPlay) {
    if (!mActive || mParent) return;
    // Reaching the end this way sets mComplete without firing OnComplete. With auto-kill on, the
    // next unpaused Advance then kills the tween.
    GotoPosition(mDelay + std::max(0.0f, seconds), false);
    if (andPlay) mPaused = false;
}

// ---- state -------------------------------------------------------------------------------------------------

bool Tween::TargetAlive() const {
    if (!mTracksTarget) return true;
    auto locked = mTarget.lock();
    return locked && !locked->IsDestroyed();
}

double Tween::Elapsed() const { return std::max(0.0, mPosition - mDelay); }

int Tween::CompletedLoops() const { return CompletedLoopsAt(Elapsed()); }

double Tween::FullDuration() const {
    // Tested before the endless case, so a zero-length tween is finite whatever its loop count.
    if (mDuration <= 0.0f) return 0.0;
    if (mLoops < 0) return std::numeric_limits<double>::infinity();
    return double(mDuration) * mLoops;
}

int Tween::CompletedLoopsAt(double time) const {
    if (mDuration <= 0.0f) return mStarted ? std::max(1, mLoops) : 0;
    // The epsilon counts a loop as finished when rounding leaves the time just short: 1.4999999 s
    // with 0.5 s loops gives 3, not 2.
    double n = std::floor((time + kTimeEpsilon) / mDuration);
    if (mLoops > 0) n = std::min<double>(n, mLoops);
    return int(std::min<double>(n, std::numeric_limits<int>::max()));
}

void Tween::LoopPosition(double time, int& loop, double& local) const {
    const double d = mDuration;
    if (d <= 0.0) {
        loop = mLoops > 0 ? mLoops - 1 : 0;
        local = 0.0;
        return;
    }
    // The end belongs to the last loop. With three 2 s loops, time 6 gives loop 2 at local 2, not
    // loop 3 at 0, while time 4 gives loop 2 at local 0.
    if (mLoops > 0 && time >= d * mLoops - kTimeEpsilon) {
        loop = mLoops - 1;
        local = d;
        return;
    }
    double n = std::floor((time + kTimeEpsilon) / d);
    loop = int(std::min<double>(n, std::numeric_limits<int>::max() - 1));
    // The epsilon can round n up just before a boundary, which makes the difference slightly
    // negative; the clamp brings it back to 0.
    local = std::clamp(time - n * d, 0.0, d);
}

float Tween::EasedFraction(int loop, double local) const {
    float f = mDuration > 0.0f ? float(local / mDuration) : 1.0f;
    // Reversed before easing, so an odd loop retraces the same curve: a quarter of the way in, it
    // evaluates 0.75.
    if (mLoopType == LoopType::Yoyo && (loop % 2) == 1) f = 1.0f - f;
    return Easing::Evaluate(mEase, f, mOvershoot, mPeriod);
}

// ---- the timeline ------------------------------------------------------------------------------------------

void Tween::Advance(double dt) {
    if (!mActive || mPaused || mParent) return;
    // Catches a tween that is already at its end, for instance after a silent Goto. Without
    // auto-kill it simply stays there.
    if (mComplete) {
        if (mAutoKill) KillInternal(true);
        return;
    }
    GotoPosition(mPosition + dt, true);
    if (mActive && mComplete && mAutoKill) KillInternal(true);
}

void Tween::GotoPosition(double position, bool fire) {
    position = std::max(0.0, position);
    if (!mStarted) {
        if (position < mDelay - kTimeEpsilon) {
            mPosition = position;
            return;
        }
        mStarted = true;
        if (mSpeedBased && !mParent) {
            // Until now mDuration held the speed. Startup must run before SpeedDistance, which may
            // use what it captured: 50 characters at 20 per second become 2.5 s.
            const float speed = mDuration;
            Startup();
            const float distance = SpeedDistance();
            mDuration = speed > 0.0f ? distance / speed : 0.0f;
        } else {
            Startup();
        }
        // Set before OnStart, so the callback sees an elapsed time of 0 even if this pass goes
        // further.
        mPosition = mDelay;
        if (fire) Fire(mOnStart, "OnStart");
        if (!mActive) return;
    }
    const double prev = Elapsed();
    double now = std::max(0.0, position - mDelay);
    const double full = FullDuration();
    // Snapped to the exact end, so the completion test below holds despite rounding.
    if (!IsEndless() && now >= full - kTimeEpsilon) now = full;
    mPosition = mDelay + now;
    Render(prev, now, fire);
    if (!mActive) return;
    // A long step fires once per loop it finishes: from 0.5 to 2.5 with 1 s loops fires twice.
    // Moving backwards fires none.
    if (fire && mOnStepComplete && mDuration > 0.0f)
        for (int i = CompletedLoopsAt(prev), n = CompletedLoopsAt(now); i < n && mActive; ++i)
            Fire(mOnStepComplete, "OnStepComplete");
    if (!mActive) return;
    if (fire) Fire(mOnUpdate, "OnUpdate");
    if (!mActive) return;
    const bool done = !IsEndless() && now >= full;
    if (done && !mComplete) {
        // Set before the callback, so a Restart made inside OnComplete clears it again and the
        // tween is not auto-killed afterwards.
        mComplete = true;
        if (fire) Fire(mOnComplete, "OnComplete");
    } else if (!done) {
        mComplete = false;
    }
}

void Tween::KillInternal(bool fire) {
    if (!mActive) return;
    // Cleared first, so a Kill called from OnKill returns at once. The functions are released last
    // because OnKill is still needed.
    mActive = false;
    OnKilled(fire);
    if (fire) Fire(mOnKill, "OnKill");
    ReleaseFunctions();
}

void Tween::OnKilled(bool) {}

void Tween::ReleaseFunctions() {
    mOnStart = nullptr;
    mOnUpdate = nullptr;
    mOnStepComplete = nullptr;
    mOnComplete = nullptr;
    mOnKill = nullptr;
}

void Tween::Fire(const Callback& fn, const char* what) {
    if (!fn) return;
    // Keep the tween alive while its own callback runs (the callback may drop the last handle).
    auto keep = shared_from_this();
    // The callback may kill the tween, which clears the stored functions; the copy keeps the
    // running one intact. The tween must be held by a shared_ptr for the line above to work.
    Callback copy = fn;
    try {
        copy();
    } catch (const std::exception& e) {
        Log::Error("exception in tween ", what, " of '", TargetName(), "': ", e.what());
    } catch (...) {
        Log::Error("unknown exception in tween ", what, " of '", TargetName(), "'");
    }
}

std::string Tween::TargetName() const {
    if (!mTargetKey) return mId.empty() ? std::string("(no target)") : mId;
    // Checked before the name is read, because the key can outlast a tracked object.
    if (!TargetAlive()) return "(destroyed)";
    return mTargetKey->Name();
}

} // namespace engine
