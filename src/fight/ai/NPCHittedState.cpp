/*
 * Clears the AI's plans before the base reaction starts, and restarts its clock after the base
 * exit.
 */
#include "fight/ai/NPCHittedState.h"

#include "fight/ai/AIControl.h"

void NPCHittedState::EnterState() {
    if (mAI) {
        mAI->ForceStopTask();
        mAI->StopUltimateClock();
    }
    CharacterHittedState::EnterState();
}

void NPCHittedState::ExitState() {
    CharacterHittedState::ExitState();
    if (mAI) mAI->RestartUltimateClock();
}
