/*
 * Runs the base idle first on entry and each frame, then the boss AI's part.
 */
#include "fight/ai/NPCBossIdleState.h"

#include "fight/ai/AIBossControl.h"

void NPCBossIdleState::EnterState() {
    CharacterIdleState::EnterState();
    if (mAI) mAI->DrawDelayAction();
}

void NPCBossIdleState::ExcuseState() {
    CharacterIdleState::ExcuseState();
    if (mAI) mAI->IdleStateThinking();
}
