#pragma once
// The running engine's tweens, advanced once per frame in FramePhase::Tweens (after the routine pass).
//
// Timing: a tween's clock counts the time since it was made. In the frame that made it, its first pass
// advances it by 0 (so a 0 s tween completes in that pass, never inside the call that made it); a tween made
// between frames, or during the tween pass, first moves in the next frame's pass. Game-time tweens advance by
// the frame's game delta, real-time ones by the unscaled delta.
//
// Tweens keep running on inactive targets; a destroyed target kills its tweens silently. Exceptions from a
// getter or setter are logged with the target's name and kill that tween.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class Engine;
class Object;

class TweenManager {
public:
    explicit TweenManager(Engine& engine);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The running engine's manager, made on first use.
    static TweenManager& I();

    // Registers a new tween (the factories in Tweens do this).
    void Add(const TweenPtr& tween);
    // One pass; the engine's frame hook calls it.
    void Update();

    // By target; each returns how many tweens it touched.
    int Kill(const Object* target, bool complete = false);
    int Complete(const Object* target);
    int Pause(const Object* target);
    int Play(const Object* target);
    int KillAll(bool complete = false);
    // Whether a live tween on the target is playing (or, with alsoPaused, exists at all).
    bool IsTweening(const Object* target, bool alsoPaused = false) const;
    std::vector<TweenPtr> TweensOf(const Object* target) const;
    // Live top-level tweens.
    size_t Count() const;

private:
    void Sweep();
    template <class F> int ForTarget(const Object* target, F&& fn);

    Engine& mEngine;
    int mHook = 0;
    std::vector<TweenPtr> mTweens;
    bool mUpdating = false;
};

} // namespace engine
