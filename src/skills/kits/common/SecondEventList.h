#pragma once
// A second timed event list beside a phase's own: its own cursor, clock and running flag. Its events go to
// the same handlers as the phase's, one per frame at most, through the skill's event timeline; it has no end
// action. A kit stops it at its start (cursor 0), starts it when its rule says (clock 0, cursor as it is) and
// steps it each frame after the phase's own list.
#include <cstdint>
#include <vector>

class BaseSkill;
struct EventActionSkill;

class SecondEventList {
public:
    bool mCanCheckEventActionOpponent = false;
    int32_t mIndexActionOpponent = 0;
    float mRunDeltaTimeActionOpponent = 0.0f;

    // Stopped, cursor back to 0.
    void Stop();
    // Running from clock 0; the cursor stays where it is.
    void Start();
    bool Running() const { return mCanCheckEventActionOpponent; }
    // One frame while running: the due event (if any) fires, then the clock advances by frameTime.
    void Step(BaseSkill& skill, const std::vector<EventActionSkill>& events, float frameTime);
};
