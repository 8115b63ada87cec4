#pragma once
// State 11, the older cinematic ultimate: a state with no behaviour of its own that no fighter builds and no
// transition enters. The cinematic ultimates play in states 12 and 13.
#include "fight/states/BasicState.h"

class CharacterUltimateCutSceneState : public BasicState {
public:
    explicit CharacterUltimateCutSceneState(BaseCharacter* parent)
        : BasicState(parent, StateID::UltimateCutSceneStateID) {}
};
