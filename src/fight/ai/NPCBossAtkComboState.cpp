/*
 * Cuts each boss move off at its chain decision by changing to idle, and restarts the AI's idle
 * time on entry.
 */
#include "fight/ai/NPCBossAtkComboState.h"

#include "fight/ai/AIBossControl.h"
#include "fight/character/BaseCharacter.h"

void NPCBossAtkComboState::LoadData() {
    CharacterAtkComboState::LoadData();
    // The moves are separate attacks, not a chain.
    mCanForceNextActionAtk = false;
    // Set after the base load, so that the load cannot overwrite it.
    mCanNextCombatWhenHittedOp = false;
}

void NPCBossAtkComboState::EnterState() {
    CharacterAtkComboState::EnterState();
    if (mAI) mAI->runningTime = 0.0f;
}

bool NPCBossAtkComboState::ChainDecision() {
    _parent->ChangeState(_parent->idleState.get(), false);
    return true;
}
