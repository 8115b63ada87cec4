/*
 * The shared exit runs first, so `isInCutSceneUltimate` is already false when the AI thinks again.
 */
#include "skills/NPCUltimateCutSceneTimeLineState.h"

#include "fight/ai/AIControl.h"

void NPCUltimateCutSceneTimeLineState::ExitState() {
    CharacterUltimateCutSceneTimeLineState::ExitState();
    if (aiControl == nullptr) return;
    aiControl->CompleteTask();
    aiControl->IdleStateThinking(false);
}
