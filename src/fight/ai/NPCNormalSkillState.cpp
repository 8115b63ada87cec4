/*
 * Clears both the skill flag and the damage counter behind it once the base exit is done.
 */
#include "fight/ai/NPCNormalSkillState.h"

#include "fight/ai/AIControl.h"
#include "fight/character/BaseCharacter.h"

void NPCNormalSkillState::ExitState() {
    CharacterNormalSkillState::ExitState();
    if (mAI) mAI->canForceSkillMove = false;
    _parent->counterPercentCanForceSkillNpc = 0.0f;
}
