/*
 * Gives both walking directions one null-checked way to the AI.
 */
#include "fight/ai/NPCMoveState.h"

#include "fight/ai/AIControl.h"

bool NPCMoveDriven(const AIControl* ai) { return ai != nullptr && ai->Driving(); }

void NPCMoveThinking(AIControl* ai) {
    if (ai) ai->MoveStateThinking();
}
