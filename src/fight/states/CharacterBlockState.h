#pragma once
// State 6: guarding while the guard is held. A combo blow on a guarding fighter runs the block reaction
// (ReloadState, with any message or none): the sound, a push away from the attacker with half the blow's
// normal force, and the block flash.
#include "data/tables/HitEvent.h"
#include "fight/states/BasicState.h"

class CharacterBlockState : public BasicState {
public:
    explicit CharacterBlockState(BaseCharacter* parent) : BasicState(parent, StateID::BlockStateID) {}

    // The blow being blocked, set by hit resolution before the block reaction.
    HitEvent hitEvent;

    void EnterState() override;
    void ExcuseState() override;
    void CheckNextState() override;
    void ReloadState(ReloadStateParam* reloadData) override;
};
