/*
 * Fixes the shared walking code to direction +1; all behaviour comes from the base class.
 */
#pragma once
// State 4: walking toward +x.
#include "fight/states/CharacterMoveState.h"

class CharacterMoveForwardState : public CharacterMoveState {
public:
    explicit CharacterMoveForwardState(BaseCharacter* parent)
        : CharacterMoveState(parent, StateID::MoveForwardStateID, 1.0f) {}
};
