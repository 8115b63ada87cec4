#pragma once
// State 14: the reaction to a blow. It plays the blow's reaction clip (or the wall reaction), is pushed back
// or thrown off a wall, may freeze game time for the blow's hit-stop, shakes the camera when the body hits
// the ground, and after the stun gets up through the wake-up state. A knocked-out fighter stays here until
// the battle moves it into the knock-out state.
//
// The hit-stop runs on the real clock from entry and ends exactly `durationEffectHitted` real seconds later,
// even when the fighter is frozen; it gives game time back only while the battle is not paused.
#include <optional>

#include "data/tables/HitEvent.h"
#include "engine/core/Routine.h"
#include "fight/states/BasicState.h"

class CharacterHittedState : public BasicState {
public:
    explicit CharacterHittedState(BaseCharacter* parent) : BasicState(parent, StateID::HittedStateID) {}

    std::optional<HitEvent> _hitEvent;
    float _durationStun = 0.0f;
    bool mCanNextState = false;
    bool mCanPlayAnimHittedOnWall = false;
    float mDurationToChangeHittedWallAnim = 0.0f;
    bool mCanShakeCameraOnHitGround = false;
    int32_t mIndexShakeCamera = 0;
    float mRunUnScaleDeltaTime = 0.0f;
    bool mCanPlayEffectHitted = false;
    std::optional<ForceInfo> _ForceOnWall;
    HittedAnimInfo mCurrentHitAnim;

    void SetHitEvent(const HitEvent& hitEvent) { _hitEvent = hitEvent; }
    void AddDurationStun(float seconds) { _durationStun += seconds; }
    // Stun and clock back to 0 (a skill before each of its blows).
    void ResetDeltalTime();

    void EnterState() override;
    void ExcuseState() override;
    void ExitState() override;

    // The punch sign: +1 when the attacker (the opponent) faces right.
    float PunchSign() const;
    // The hit-stop's real-time wait is over.
    void ResetHitStopFromRoutine();
    // This reaction froze game time and has not given it back yet.
    bool FrozeTime() const { return mFrozeTime; }

private:
    void EndHitStop();
    void SwitchToWallReaction();
    engine::RoutineHandle mHitStopRoutine;
    bool mFrozeTime = false;
};
