/*
 * Runs an extra timed event list with its own cursor and clock. Stop resets the cursor and Start
 * the clock, so a replay from the first event needs both, in that order.
 */
#include "skills/kits/common/SecondEventList.h"

#include "skills/BaseSkill.h"

void SecondEventList::Stop() {
    mCanCheckEventActionOpponent = false;
    mIndexActionOpponent = 0;
}

void SecondEventList::Start() {
    mCanCheckEventActionOpponent = true;
    mRunDeltaTimeActionOpponent = 0.0f;
}

void SecondEventList::Step(BaseSkill& skill, const std::vector<EventActionSkill>& events, float frameTime) {
    if (!mCanCheckEventActionOpponent) return;
    skill.CheckEventActionSkill(&events, mIndexActionOpponent, mRunDeltaTimeActionOpponent,
                                mCanCheckEventActionOpponent, nullptr);
    // Advanced after the check, so the first Step after Start checks at time 0.
    mRunDeltaTimeActionOpponent += frameTime;
}
