/*
 * Fixes the shared walking code to direction -1; all behaviour comes from the base class.
 */
#pragma once
// State 5: walking toward -x.
#include "fight/states/CharacterMoveState.h"

class CharacterMoveBackwardState : public CharacterMoveState {
public:
    explicit CharacterMoveBackwardState(BaseCharacter* parent)
        : CharacterMoveState(parent, StateID::MoveBackwardStateID, -1.0f) {}
};
