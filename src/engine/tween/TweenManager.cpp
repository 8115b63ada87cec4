/*
 * Keeps the engine's top-level tweens in one list, steps them in a per-frame hook, then erases the
 * ones that have ended or become part of another tween. Calls by target first copy the matching
 * tweens, because callbacks may add tweens or call back into the manager. While a pass runs the
 * list may grow but must not shrink: mUpdating holds back Sweep until the index loop is done.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

TweenManager::TweenManager(Engine& engine) : mEngine(engine) {
    // The hook captures this, so the destructor has to remove it before the manager goes away.
    mHook = mEngine.AddHook(FramePhase::Tweens, [this] { Update(); });
}

TweenManager::~TweenManager() {
    mEngine.RemoveHook(mHook);
    // Whatever is left dies with the engine, without callbacks.
    for (auto& t : mTweens)
        if (t->IsActive()) t->KillInternal(false);
}

TweenManager& TweenManager::I() {
    Engine& engine = Engine::I();
    if (auto* m = engine.GetService<TweenManager>()) return *m;
    auto made = std::make_shared<TweenManager>(engine);
    engine.SetService<TweenManager>(made);
    return *made;
}

void TweenManager::Add(const TweenPtr& tween) {
    // A tween enters the list once: a second Add finds mRegistered set and does nothing.
    if (!tween || tween->mRegistered || tween->IsNested()) return;
    tween->mRegistered = true;
    const TimeState& time = mEngine.GetTime();
    tween->mCreatedFrame = time.frameCount;
    // Update needs this besides the frame number, since a tween made between frames must not lose
    // its first delta.
    tween->mCreatedInFrame = mEngine.InFrame();
    mTweens.push_back(tween);
}

void TweenManager::Update() {
    const TimeState& time = mEngine.GetTime();
    const double gameDelta = time.frameDeltaTime;
    const double realDelta = time.unscaledDeltaTime;
    const int64_t frame = time.frameCount;
    mUpdating = true;
    // Tweens made during this pass wait for the next one.
    const size_t count = mTweens.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy of the pointer, not a reference: Advance may run code that adds tweens, and the
        // push_back can reallocate mTweens.
        TweenPtr tween = mTweens[i];
        if (!tween->IsActive() || tween->IsNested()) continue;
        if (!tween->TargetAlive()) {
            tween->KillInternal(false);
            continue;
        }
        // A tween made in frame 10 before the pass gets 0 now and a full delta in frame 11. One
        // made during frame 10's pass lies beyond count, so its first step is frame 11's full
        // delta.
        const bool madeThisFrame = tween->mCreatedInFrame && tween->mCreatedFrame == frame;
        const double dt = madeThisFrame ? 0.0 : (tween->IgnoresTimeScale() ? realDelta : gameDelta);
        // Caught per tween, so one failure does not stop the rest, and mUpdating is still reset
        // below. Killing the tween keeps it from throwing again next frame.
        try {
            tween->Advance(dt);
        } catch (const std::exception& e) {
            Log::Error("exception in tween of '", tween->TargetName(), "': ", e.what());
            tween->KillInternal(false);
        } catch (...) {
            Log::Error("unknown exception in tween of '", tween->TargetName(), "'");
            tween->KillInternal(false);
        }
    }
    mUpdating = false;
    Sweep();
}

// Erasing shifts the indices, so this must not run inside Update's loop.
void TweenManager::Sweep() {
    mTweens.erase(std::remove_if(mTweens.begin(), mTweens.end(),
                                 [](const TweenPtr& t) { return !t->IsActive() || t->IsNested(); }),
                  mTweens.end());
}

template <class F> int TweenManager::ForTarget(const Object* target, F&& fn) {
    target = Tween::KeyOf(target);
    if (!target) return 0;
    // A snapshot: completing a tween may start others on the same target, which are left alone.
    std::vector<TweenPtr> hits;
    for (auto& t : mTweens)
        if (t->IsActive() && !t->IsNested() && t->Target() == target && t->TargetAlive()) hits.push_back(t);
    int n = 0;
    for (auto& t : hits) {
        // An earlier fn call may have ended this tween; it is then neither touched nor counted.
        if (!t->IsActive()) continue;
        fn(*t);
        ++n;
    }
    if (!mUpdating) Sweep();
    return n;
}

int TweenManager::Kill(const Object* target, bool complete) {
    return ForTarget(target, [complete](Tween& t) { t.Kill(complete); });
}

int TweenManager::Complete(const Object* target) {
    return ForTarget(target, [](Tween& t) { t.Complete(); });
}

int TweenManager::Pause(const Object* target) {
    return ForTarget(target, [](Tween& t) { t.Pause(); });
}

int TweenManager::Play(const Object* target) {
    return ForTarget(target, [](Tween& t) { t.Play(); });
}

int TweenManager::KillAll(bool complete) {
    // Works on a copy too, so tweens started by callbacks during the kill survive it.
    std::vector<TweenPtr> all = mTweens;
    int n = 0;
    for (auto& t : all)
        if (t->IsActive() && !t->IsNested()) {
            t->Kill(complete);
            ++n;
        }
    if (!mUpdating) Sweep();
    return n;
}

bool TweenManager::IsTweening(const Object* target, bool alsoPaused) const {
    target = Tween::KeyOf(target);
    if (!target) return false;
    for (auto& t : mTweens)
        if (t->IsActive() && !t->IsNested() && t->Target() == target && t->TargetAlive() &&
            (alsoPaused || t->IsPlaying()))
            return true;
    return false;
}

std::vector<TweenPtr> TweenManager::TweensOf(const Object* target) const {
    std::vector<TweenPtr> out;
    target = Tween::KeyOf(target);
    if (!target) return out;
    for (auto& t : mTweens)
        if (t->IsActive() && !t->IsNested() && t->Target() == target && t->TargetAlive()) out.push_back(t);
    return out;
}

// Counts instead of returning the list size, because ended tweens stay listed until the next
// Sweep.
size_t TweenManager::Count() const {
    size_t n = 0;
    for (auto& t : mTweens)
        if (t->IsActive() && !t->IsNested()) ++n;
    return n;
}

} // namespace engine
