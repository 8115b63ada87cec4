#pragma once
// One tween: a timeline of `duration` seconds (after an optional delay), repeated `loops` times (-1: endless),
// eased, on game time or real time. Tweens are owned by the engine's TweenManager; callers keep a
// std::shared_ptr, which stays safe to use after the tween is killed (it then reads as inactive and ignores
// control calls). Settings return the tween for chaining and are meant to be set before the first pass.
//
// Callbacks: OnStart (once, when the delay is over), OnUpdate (every pass that moves it), OnStepComplete (each
// finished loop), OnComplete (the end of the last loop), OnKill (when it leaves the manager). An exception
// thrown by a callback is logged with the target's name; the tween goes on.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/tween/Ease.h"

namespace engine {

class Object;
class Sequence;
class TweenManager;

enum class LoopType {
    Restart = 0,     // every loop plays from the start
    Yoyo = 1,        // odd loops play backwards
    Incremental = 2, // every loop continues from where the previous one ended (value tweens)
};

class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Callback = std::function<void()>;

    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    virtual ~Tween() = default;

    // ---- settings ----
    // The object the tween animates: it keys Kill/Pause by target, and its destruction kills the tween
    // silently (no callbacks). Only engine-owned objects are tracked for liveness. A UI RectTransform stands
    // for its object (it is that object's transform): tweens keyed by either are the same.
    Tween& SetTarget(const Object* target);
    // The key a target is filed under (a RectTransform's object, else the target itself).
    static const Object* KeyOf(const Object* target);
    Tween& SetDelay(float seconds);
    // -1 loops forever; 0 counts as 1.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // overshoot: Back's overshoot or Elastic's amplitude; period: Elastic's period (0: the curve's default).
    Tween& SetEase(Ease ease, float overshoot = 0.0f, float period = 0.0f);
    // Real time: runs on the unscaled clock, so it goes on at time scale 0.
    Tween& SetIgnoreTimeScale(bool ignoreTimeScale = true);
    // The duration given at creation is a speed (units per second); the duration follows from the distance.
    Tween& SetSpeedBased(bool speedBased = true);
    // false keeps a finished tween in the manager, paused at its end, so it can be restarted.
    Tween& SetAutoKill(bool autoKill);
    Tween& SetId(std::string id);

    Tween& OnStart(Callback fn);
    Tween& OnUpdate(Callback fn);
    Tween& OnStepComplete(Callback fn);
    Tween& OnComplete(Callback fn);
    Tween& OnKill(Callback fn);

    // ---- control (ignored once killed, and on tweens nested in a sequence) ----
    void Play();
    void Pause();
    void TogglePause();
    // Kills the tween; with complete it first jumps to its end (OnComplete fires).
    void Kill(bool complete = false);
    // Jumps to the end. An endless tween ends at the end of its current loop.
    void Complete();
    // Back to the start (its delay included) and playing; start values are kept.
    void Restart();
    // Moves to `seconds` after the delay, without callbacks.
    void Goto(float seconds, bool andPlay = false);

    // ---- state ----
    bool IsActive() const { return mActive; }
    bool IsPlaying() const { return mActive && !mPaused && !mComplete; }
    bool IsPaused() const { return mPaused; }
    bool IsComplete() const { return mComplete; }
    bool IsNested() const { return mParent != nullptr; }
    bool HasStarted() const { return mStarted; }
    // The target key; it may point at a destroyed object (compare only).
    const Object* Target() const { return mTargetKey; }
    bool TargetAlive() const;
    const std::string& Id() const { return mId; }
    float Delay() const { return mDelay; }
    // One loop, in seconds (for a speed-based tween, known once it has started).
    float Duration() const { return mDuration; }
    int Loops() const { return mLoops; }
    LoopType GetLoopType() const { return mLoopType; }
    Ease GetEase() const { return mEase; }
    bool IgnoresTimeScale() const { return mIgnoreTimeScale; }
    bool IsSpeedBased() const { return mSpeedBased; }
    // Seconds played after the delay, over all loops.
    double Elapsed() const;
    int CompletedLoops() const;

protected:
    Tween() = default;

    // Called once, when the delay is over: capture start values here.
    virtual void Startup() {}
    // Render the timeline moving from prevTime to newTime (seconds after the delay, within the full timeline).
    virtual void Render(double prevTime, double newTime, bool fire) = 0;
    // The tween was killed; nested tweens go with it.
    virtual void OnKilled(bool fire);
    // Distance used for speed-based durations.
    virtual float SpeedDistance() const { return 0.0f; }

    // Loop index and time inside that loop for a timeline position; the end of the last loop stays in it.
    void LoopPosition(double time, int& loop, double& local) const;
    // Eased fraction of a loop position, played backwards on odd loops of a yoyo.
    float EasedFraction(int loop, double local) const;
    // All loops; infinity when endless; 0 when the loop lasts 0 s.
    double FullDuration() const;
    bool IsEndless() const { return mLoops < 0 && mDuration > 0.0f; }
    // Runs a callback behind the error boundary.
    void Fire(const Callback& fn, const char* what);
    std::string TargetName() const;
    // Drops the callbacks (and subclasses their getters) so captured handles do not outlive the tween.
    virtual void ReleaseFunctions();

    float mDuration = 0.0f;

private:
    friend class TweenManager;
    friend class Sequence;

    void Advance(double dt);
    void GotoPosition(double position, bool fire);
    void KillInternal(bool fire);
    int CompletedLoopsAt(double time) const;

    const Object* mTargetKey = nullptr;
    std::weak_ptr<const Object> mTarget;
    bool mTracksTarget = false;
    std::string mId;
    float mDelay = 0.0f;
    int mLoops = 1;
    LoopType mLoopType = LoopType::Restart;
    Ease mEase = Ease::OutQuad;
    float mOvershoot = 0.0f;
    float mPeriod = 0.0f;
    bool mIgnoreTimeScale = false;
    bool mSpeedBased = false;
    bool mAutoKill = true;

    Callback mOnStart, mOnUpdate, mOnStepComplete, mOnComplete, mOnKill;

    double mPosition = 0.0; // seconds since creation, delay included
    bool mActive = true;
    bool mPaused = false;
    bool mStarted = false;
    bool mComplete = false;
    Sequence* mParent = nullptr;
    // Which frame made it: a tween's first pass in the frame that made it advances by 0.
    int64_t mCreatedFrame = -1;
    bool mCreatedInFrame = false;
    bool mRegistered = false;
};

using TweenPtr = std::shared_ptr<Tween>;

} // namespace engine
