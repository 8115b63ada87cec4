#pragma once
// State 3: built with the machine, but no transition leads to it (the jump inputs are never set).
#include "fight/states/BasicState.h"

class CharacterJumpDownState : public BasicState {
public:
    explicit CharacterJumpDownState(BaseCharacter* parent) : BasicState(parent, StateID::JumpDownStateID) {}
};
