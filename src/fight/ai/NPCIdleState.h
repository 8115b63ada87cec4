#pragma once
// The computer's idle: the player's idle (facing, the wall-bounce layer) whose decision is the AI's.
#include "fight/states/CharacterIdleState.h"

class AIControl;

class NPCIdleState : public CharacterIdleState {
public:
    NPCIdleState(BaseCharacter* parent, AIControl* ai) : CharacterIdleState(parent), mAI(ai) {}

    void CheckNextState() override;

private:
    AIControl* mAI;
};
