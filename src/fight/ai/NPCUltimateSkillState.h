#pragma once
// The computer's in-fight ultimate: the player's, and leaving it drops the damage's push toward the ultimate
// and restarts the 10-second clock.
#include "fight/states/CharacterUltimateState.h"

class AIControl;

class NPCUltimateSkillState : public CharacterUltimateState {
public:
    NPCUltimateSkillState(BaseCharacter* parent, AIControl* ai) : CharacterUltimateState(parent), mAI(ai) {}

    void ExitState() override;

private:
    AIControl* mAI;
};
