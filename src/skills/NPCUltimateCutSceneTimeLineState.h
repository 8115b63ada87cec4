#pragma once
// The computer's form of the cinematic ultimate (state 12): at its end its AI completes the task and thinks
// again from idle.
//
// Stand-in until the cinematic ultimates are built: like the player's, it goes straight back to idle.
#include "skills/CharacterUltimateCutSceneTimeLineState.h"

class AIControl;

class NPCUltimateCutSceneTimeLineState : public CharacterUltimateCutSceneTimeLineState {
public:
    NPCUltimateCutSceneTimeLineState(BaseCharacter* parent, AIControl* ai)
        : CharacterUltimateCutSceneTimeLineState(parent), aiControl(ai) {}

    AIControl* aiControl;

    void ExitState() override;
};
