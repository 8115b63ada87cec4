/*
 * Hands the idle decision to the AI while it drives.
 */
#include "fight/ai/NPCIdleState.h"

#include "fight/ai/AIControl.h"

void NPCIdleState::CheckNextState() {
    if (mAI && mAI->Driving()) mAI->IdleStateThinking(false);
    else CharacterIdleState::CheckNextState();
}
