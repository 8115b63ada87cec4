#pragma once
// The computer's form of the cinematic ultimate (state 12): the computer fighter shows on the cinematic's
// player model and the player on its opponent model; at its end the AI's ultimate clock and the forcing
// counters start again, the AI completes its task and thinks again from idle.
#include "skills/CharacterUltimateCutSceneTimeLineState.h"

class AIControl;

class NPCUltimateCutSceneTimeLineState : public CharacterUltimateCutSceneTimeLineState {
public:
    NPCUltimateCutSceneTimeLineState(BaseCharacter* parent, AIControl* ai)
        : CharacterUltimateCutSceneTimeLineState(parent), aiControl(ai) {}

    AIControl* aiControl;

    void ExitState() override;
};
