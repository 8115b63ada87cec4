#pragma once
// The computer's hit reaction: the player's; a blow cancels the AI's task and any delayed change, stops the
// 10-second clock and withdraws the ultimate it allowed; leaving the reaction restarts the clock at 0.
#include "fight/states/CharacterHittedState.h"

class AIControl;

class NPCHittedState : public CharacterHittedState {
public:
    NPCHittedState(BaseCharacter* parent, AIControl* ai) : CharacterHittedState(parent), mAI(ai) {}

    void EnterState() override;
    void ExitState() override;

private:
    AIControl* mAI;
};
