#pragma once
// State 0 with no behaviour: the fighter parks here before the fight and passes through it when a blow
// restarts the hit reaction.
#include "fight/states/BasicState.h"

class NullState : public BasicState {
public:
    explicit NullState(BaseCharacter* parent) : BasicState(parent, StateID::NullStateID) {}
};
