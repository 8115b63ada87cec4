#pragma once
// The engine animator: a data-driven controller (states with clips) played by name or hash, with
// cross-fades, a speed multiplier, clip overrides and timed clip events. The renderer reads the current
// state, its pose time and any cross-fade in progress to pose what it draws.
//
// Fields: `controller` and `overrideSet` name files under assets/Animation/Controllers and .../Overrides;
// clips are looked up in `clipLibraries` in order (empty: the library named like the controller).
// Rules (see README.md): Play(force) restarts, Play unforced leaves a state that is current (or being faded
// to) alone; CrossFade's duration is a fraction of the current state's length; speed 0 freezes time,
// fades and events; disabling the component freezes the pose, while deactivating its object sends it back to
// the default state when it is active again. Events fire once per loop as time passes them, several in one
// frame if need be, for the current state and for a state being faded to. Clip tracks (ClipTrack.h) set
// properties of named children in each pass: a state shows, fades, scales or moves widgets from data.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorOverrideSet.h"
#include "engine/animation/ClipLibrary.h"
#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

namespace engine {

class Animator : public Component {
public:
    std::string controller;
    std::vector<std::string> clipLibraries;
    std::string overrideSet;
    float speed = 1.0f;
    bool unscaledTime = false; // runs on real time (menus that animate while the game is paused)
    KF_FIELDS(Animator, controller, clipLibraries, overrideSet, speed, unscaledTime)

    using EventHandler = AnimationEventHandler;
    void SetEventHandler(EventHandler handler) { mOnEvent = std::move(handler); }

    // ---- set-up ----
    // Loads the controller, libraries and override set named by the fields and goes to the default state.
    // False when the controller cannot be loaded (reported); the animator then plays nothing.
    bool Rebind();
    bool SetController(const std::string& name);
    bool SetOverrideSet(const std::string& name); // "" removes it
    // One override in code, over the set's (clip "" removes it). The current state keeps its time.
    void SetOverride(const std::string& baseClip, const std::string& clip);
    void ClearOverrides();
    bool HasController() const { return mController != nullptr; }
    const AnimatorController* Controller() const { return mController.get(); }

    // ---- playing ----
    static int StringToHash(std::string_view stateName) { return AnimatorController::StringToHash(stateName); }
    bool HasState(std::string_view stateName) const;
    bool HasState(int stateHash) const;
    void Play(std::string_view stateName, bool force = false);
    void Play(int stateHash, bool force = false);
    // Starts (or restarts) a state at a normalised time.
    void PlayAt(std::string_view stateName, float normalizedTime);
    // duration: a fraction of the current state's length; normalizedOffset: where the new state starts;
    // transitionTime: how much of the fade is already done (0..1).
    void CrossFade(std::string_view stateName, float duration, float normalizedOffset = 0.0f, float transitionTime = 0.0f);
    void CrossFade(int stateHash, float duration, float normalizedOffset = 0.0f, float transitionTime = 0.0f);
    // Sets a trigger of the controller: the first of its transitions that leaves the current state (during a
    // cross-fade, the state being faded to) is taken at once, else the trigger waits, checked in every pass,
    // until one can be taken or ResetTrigger clears it. A trigger the controller does not declare warns once.
    void SetTrigger(std::string_view trigger);
    void ResetTrigger(std::string_view trigger);
    bool IsTriggerSet(std::string_view trigger) const;
    float Speed() const { return speed; }
    void SetSpeed(float value) { speed = value; }

    // ---- reading ----
    // The state now playing (during a cross-fade, the one fading out); "" and 0 with no state.
    std::string CurrentStateName() const;
    int CurrentStateHash() const;
    // Its effective clip (after overrides); "" when it has none.
    std::string CurrentClipName() const;
    // Seconds one loop of the current state lasts at its state speed; 0 with no clip.
    float CurrentStateLength() const;
    bool CurrentStateLoops() const;
    // Whole part: loops completed; fraction: progress. A state that does not loop goes on past 1.
    float NormalizedTime() const;
    // Seconds into the current clip to pose (wrapped when it loops, held at the end when not).
    float PoseTime() const;
    bool IsInTransition() const { return mFading; }
    std::string NextStateName() const;
    std::string NextClipName() const;
    float NextNormalizedTime() const;
    float NextPoseTime() const;
    // 0..1 of the cross-fade in progress (0 when none).
    float TransitionProgress() const;

    // Length of the first effective clip whose name matches ignoring case; -1 when none.
    float GetClipLength(const std::string& clipName) const;
    // The controller's clips in order, each replaced by its override.
    std::vector<std::string> EffectiveClipNames() const;

    // One step of the animation pass.
    void Advance(double gameDelta, double realDelta);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Clip {
        std::string name;
        float length = 0.0f;
        bool loop = false;
        const std::vector<AnimationEventInfo>* events = nullptr;
        const std::vector<ClipTrack>* tracks = nullptr;
    };
    struct Playing {
        int state = -1;
        double time = 0.0; // seconds of clip time
        int64_t startFrame = -1;
        bool startedInFrame = false;
    };

    void ResolveClips();
    std::string EffectiveClip(const std::string& base) const;
    int FindStateOrWarn(std::string_view stateName) const;
    int FindStateOrWarn(int stateHash) const;
    void PlayIndex(int state, bool force);
    void CrossFadeIndex(int state, float duration, float offset, float transitionTime);
    void Start(Playing& p, int state, double clipTime);
    void Step(Playing& p, double dt);
    void FireEvent(const AnimationEventInfo& e);
    void ApplyTracks();
    void TakeTriggers();
    void ApplyTrack(const ClipTrack& track, glm::vec2 value);
    float StateLength(int state) const;
    bool StateLoops(int state) const;
    float Normalized(const Playing& p) const;
    float Pose(const Playing& p) const;
    std::string StateName(const Playing& p) const;

    std::shared_ptr<const AnimatorController> mController;
    std::vector<std::shared_ptr<const ClipLibrary>> mLibraries;
    std::shared_ptr<const AnimatorOverrideSet> mOverrideSet;
    std::vector<ClipOverride> mCodeOverrides;
    std::vector<Clip> mClips; // per state
    Playing mCurrent;
    Playing mNext;
    bool mFading = false;
    double mFadeDuration = 0.0;
    double mFadeElapsed = 0.0;
    bool mResetOnEnable = false;
    bool mRegistered = false;
    EventHandler mOnEvent;
    std::vector<std::string> mTriggers; // set and not yet taken
    mutable std::set<std::string> mWarned;
};

} // namespace engine
