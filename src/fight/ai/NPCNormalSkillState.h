#pragma once
// The computer's skill: the player's, and leaving it drops the damage's push toward the skill.
#include "fight/states/CharacterNormalSkillState.h"

class AIControl;

class NPCNormalSkillState : public CharacterNormalSkillState {
public:
    NPCNormalSkillState(BaseCharacter* parent, AIControl* ai) : CharacterNormalSkillState(parent), mAI(ai) {}

    void ExitState() override;

private:
    AIControl* mAI;
};
