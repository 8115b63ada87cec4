#pragma once
// The computer's walking states: the player's walk on the physics step (clip, sound, speed), but every frame
// they only face the opponent (no wall-bounce layer check) and the AI decides what follows. The AI sets
// moveDirection on both walking states.
#include <glm/vec2.hpp>

#include "fight/character/BaseCharacter.h"
#include "fight/states/CharacterMoveBackwardState.h"
#include "fight/states/CharacterMoveForwardState.h"

class AIControl;

// The AI drives the walking states (false: they read the controller like the player's).
bool NPCMoveDriven(const AIControl* ai);
// Thinking of the walking states, shared by both directions.
void NPCMoveThinking(AIControl* ai);

template <class Walk>
class NPCMoveState : public Walk {
public:
    NPCMoveState(BaseCharacter* parent, AIControl* ai) : Walk(parent), mAI(ai) {}

    glm::vec2 moveDirection{0.0f};

    void ExcuseState() override {
        if (NPCMoveDriven(mAI)) this->_parent->UpdateFacingEnemy();
        else Walk::ExcuseState();
    }
    void CheckNextState() override {
        if (NPCMoveDriven(mAI)) NPCMoveThinking(mAI);
        else Walk::CheckNextState();
    }

private:
    AIControl* mAI;
};

class NPCMoveForwardState : public NPCMoveState<CharacterMoveForwardState> {
public:
    using NPCMoveState::NPCMoveState;
};

class NPCMoveBackwardState : public NPCMoveState<CharacterMoveBackwardState> {
public:
    using NPCMoveState::NPCMoveState;
};
