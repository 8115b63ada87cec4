#pragma once
// State 2: built with the machine, but no transition leads to it (the jump inputs are never set).
#include "fight/states/BasicState.h"

class CharacterJumpUpState : public BasicState {
public:
    explicit CharacterJumpUpState(BaseCharacter* parent) : BasicState(parent, StateID::JumpUpStateID) {}
};
