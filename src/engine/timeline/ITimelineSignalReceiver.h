#pragma once
// Receives the signals of a signal track: any component of the track's bound object (or, for an unbound
// track, of the player's own object) that also derives from this interface.
#include <string>

namespace engine {

class GameObject;

struct TimelineSignalEvent {
    std::string name;   // the signal's name
    std::string track;  // the track's name
    double time = 0.0;  // the signal's time on the timeline
};

class ITimelineSignalReceiver {
public:
    virtual ~ITimelineSignalReceiver() = default;
    virtual void OnTimelineSignal(const TimelineSignalEvent& signal) = 0;
};

} // namespace engine
