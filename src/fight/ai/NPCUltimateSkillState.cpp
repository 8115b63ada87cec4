/*
 * Clears the ultimate's push, flag and damage counter, after the base exit, and sets the clock
 * running again.
 */
#include "fight/ai/NPCUltimateSkillState.h"

#include "fight/ai/AIControl.h"
#include "fight/character/BaseCharacter.h"

void NPCUltimateSkillState::ExitState() {
    CharacterUltimateState::ExitState();
    if (mAI) {
        mAI->canForceUltimateMove = false;
        mAI->RestartUltimateClock();
    }
    _parent->counterPercentCanForceUltimateNpc = 0.0f;
}
