#pragma once
// What an animation track drives on its bound object: any component of that object that also derives from
// this interface. Without one, the track plays the clip on the object's engine Animator (TimelinePlayer.cpp).
#include <string>

namespace engine {

class ITimelineAnimationTarget {
public:
    virtual ~ITimelineAnimationTarget() = default;
    // A clip starts (or the playhead jumped into it); `time` is seconds into the clip, already scaled by speed.
    virtual void OnTimelineClipStart(const std::string& clip, double time, double speed, bool loop) = 0;
    // Every evaluation while the clip plays.
    virtual void OnTimelineClipSample(const std::string& clip, double time) {
        (void)clip;
        (void)time;
    }
    // The playhead left the clip, or the timeline stopped.
    virtual void OnTimelineClipStop(const std::string& clip) { (void)clip; }
};

} // namespace engine
