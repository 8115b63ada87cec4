#pragma once
// The simple clip player for props: plays one named clip of a library at a time (looping when the clip
// loops), reports whether it is playing, stops. A clip that does not loop stops by itself at its end.
// Events of the clip go to the handler as with the animator.
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/animation/ClipLibrary.h"
#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

namespace engine {

class ClipPlayer : public Component {
public:
    std::string clipLibrary;
    std::string clip;              // the default clip
    bool playAutomatically = true; // plays the default clip when enabled
    float speed = 1.0f;
    bool unscaledTime = false;
    KF_FIELDS(ClipPlayer, clipLibrary, clip, playAutomatically, speed, unscaledTime)

    using EventHandler = AnimationEventHandler;
    void SetEventHandler(EventHandler handler) { mOnEvent = std::move(handler); }

    // Plays the default clip / a named one from its start; false (and a warning) for an unknown clip.
    bool Play();
    bool Play(const std::string& clipName);
    void Stop();
    bool IsPlaying() const { return mPlaying; }
    bool IsPlaying(const std::string& clipName) const { return mPlaying && mInfo && mInfo->name == clipName; }
    std::string CurrentClip() const { return mInfo ? mInfo->name : std::string(); }
    float Time() const { return float(mTime); }
    float NormalizedTime() const;
    bool HasClip(const std::string& clipName) const;

    void Advance(double gameDelta, double realDelta);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool Load();
    void FireEvent(const AnimationEventInfo& e);

    std::shared_ptr<const ClipLibrary> mLibrary;
    std::string mLoadedName;
    const AnimationClipInfo* mInfo = nullptr;
    double mTime = 0.0;
    bool mPlaying = false;
    int64_t mStartFrame = -1;
    bool mStartedInFrame = false;
    bool mRegistered = false;
    EventHandler mOnEvent;
    std::set<std::string> mWarned;
};

} // namespace engine
