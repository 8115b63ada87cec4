#pragma once
// The animator interface fighters talk to. The base answers with neutral values (no state, no length,
// -1 for an unknown clip) and stores status and play speed; KFEngineAnimator drives the engine animator.
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace KFramework::Anim {

class KFBaseAnimator : public engine::Component {
public:
    std::function<void(const std::string& eventName, const std::vector<std::any>& args)> onAnimTriggerEvent;
    std::function<void(const std::string& animationName)> onAnimCompleteCallback;

    virtual std::string currentAnimName() const { return {}; }
    virtual float currentAnimDuration() const { return 0.0f; }
    virtual float normalizedTime() const { return 0.0f; }
    // Seconds of the named clip; -1 when there is none.
    virtual float GetAnimDuration(const std::string& name) const;
    virtual bool status() const { return mStatus; }
    virtual void status(bool value) { mStatus = value; }
    virtual float playSpeed() const { return mPlaySpeed; }
    virtual void playSpeed(float value) { mPlaySpeed = value; }
    virtual void Play(const std::string& animationName, bool loop, bool force);
    virtual void Play(int animationId, bool loop, bool force);
    virtual void CrossFade(const std::string& animationName, float duration, float currentAnimTime, float transitionTime);
    virtual void CrossFade(int animationId, float duration, float currentAnimTime, float transitionTime);
    virtual void SetTimeScale(float timeScale);

private:
    bool mStatus = true;
    float mPlaySpeed = 1.0f;
};

} // namespace KFramework::Anim
