#pragma once
// State 1: standing, facing the opponent. The transitions read the inputs in a fixed order and the first
// that applies decides: ultimate, ultimate by ad, skill, guard held, attack, stick left or right.
#include "fight/states/BasicState.h"

class CharacterIdleState : public BasicState {
public:
    explicit CharacterIdleState(BaseCharacter* parent) : BasicState(parent, StateID::IdleStateID) {}

    void EnterState() override;
    void ExcuseState() override;
    void CheckNextState() override;
};
