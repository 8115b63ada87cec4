#pragma once
// The knock-out state (id 0, like the null state): it ends both sides' backdrop dimming, plays the death
// sound and shakes the camera at the moments of the knock-out reaction's falls (real time, counted each
// from the previous shake).
#include "engine/core/Routine.h"
#include "fight/states/BasicState.h"

class CharacterDeadState : public BasicState {
public:
    explicit CharacterDeadState(BaseCharacter* parent) : BasicState(parent, StateID::NullStateID) {}

    int32_t mIndexShakeCamera = 0;

    void EnterState() override;

private:
    engine::Routine CRShakeOnFalls();
    engine::RoutineHandle mShakeRoutine;
};
