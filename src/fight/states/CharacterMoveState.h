#pragma once
// The two walking states (4 toward +x, 5 toward -x) are mirror images; this holds what they share. Toward
// and away are relative to the opponent, which a walking fighter always faces: the clip and sound follow
// that, switched on the first physics step after entering and after each change of facing.
#include "fight/states/BasicState.h"

class CharacterMoveState : public BasicState {
public:
    // The clip and sound switch when this equals the facing, then it flips.
    bool mTurnPlaySound = false;

    void EnterState() override;
    void ExcuseState() override;
    void FixedExcuseState() override;
    void CheckNextState() override;
    void ExitState() override;

    // +1 for state 4, -1 for state 5.
    float Sign() const { return mSign; }
    // The walk goes toward the opponent (given the current facing).
    bool TowardOpponent() const;

protected:
    CharacterMoveState(BaseCharacter* parent, StateID id, float sign) : BasicState(parent, id), mSign(sign) {}

private:
    float mSign;
};
