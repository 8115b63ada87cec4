#pragma once
// The fighter's animator over the engine animator. It takes the engine animator on its own object, else the
// first one among its active descendants (depth first), once, when it is created. Without one every call
// raises a null-reference error, which the engine's boundaries log.
//
// Play and CrossFade by name go through the id forms (the engine's state-name hash), so both reach the same
// state. CrossFade's duration is a fraction of the current state's length; currentAnimTime is where the
// target state starts (normalised) and transitionTime how much of the fade is already done.
// SetTimeScale keeps the base's no-op: play speed is the one speed control.
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "framework/animation/KFBaseAnimator.h"

namespace KFramework::Anim {

class KFEngineAnimator : public KFBaseAnimator {
public:
    engine::Animator* animator() const { return mAnimator.Get(); }

    // The first clip of the current state (after overrides); "" when it has none.
    std::string currentAnimName() const override;
    // Seconds one loop of the current state lasts.
    float currentAnimDuration() const override;
    float normalizedTime() const override;
    // Length of the first of the controller's clips whose name matches ignoring case; -1 when none does.
    float GetAnimDuration(const std::string& name) const override;
    bool status() const override;
    void status(bool value) override;
    float playSpeed() const override;
    void playSpeed(float value) override;
    void Play(const std::string& animationName, bool loop, bool force) override;
    // force restarts the state at time 0; otherwise a state already current keeps running. loop is ignored:
    // looping belongs to the state.
    void Play(int animationId, bool loop, bool force) override;
    void CrossFade(const std::string& animationName, float duration, float currentAnimTime, float transitionTime) override;
    void CrossFade(int animationId, float duration, float currentAnimTime, float transitionTime) override;

protected:
    void Awake() override;
    void SetAnimator(engine::Animator* value) { mAnimator.Reset(value); }

private:
    engine::Animator& Checked() const;
    engine::Ref<engine::Animator> mAnimator;
    bool mSearched = false;
};

} // namespace KFramework::Anim
