/*
 * Runs a hit reaction from the stored blow: entry picks the clips, freezes time and applies the
 * push, and the per-frame update handles ground shakes, a late wall switch and the way out. Call
 * SetHitEvent before entering, since entry and update do nothing without a blow. Two clocks are
 * used: the unscaled one times the hit-stop and falls, while runDeltalTime times the wall switch
 * and the stun. Leaving drops the blow and gives back any frozen time.
 */
#include "fight/states/CharacterHittedState.h"

#include <glm/geometric.hpp>

#include "data/record/GlobalInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/PunchTween.h"
#include "engine/tween/Tweens.h"
#include "fight/BattleMenu.h"
#include "fight/CameraShake.h"
#include "fight/character/BaseCharacter.h"
#include "fight/character/FighterPhysicController.h"
#include "fight/states/CharacterWakeUpState.h"

namespace {
constexpr float kFade = 0.075f;

// True only for a force that is present and shorter than about 0.00001. A missing force gives
// false, so a blow without a wall entry for this weight does not count as zero.
bool IsZero(const std::optional<ForceInfo>& force) {
    return force && glm::dot(force->force, force->force) < 1e-10f;
}

// The state is a raw pointer that lives no longer than its fighter, so the host reference is
// tested after the wait, before the state is touched.
engine::Routine CRHitStop(CharacterHittedState* state, float seconds, engine::Ref<engine::Component> host) {
    co_await engine::WaitRealSeconds(seconds);
    // The fighter (and its states) may be gone by now.
    if (host) state->ResetHitStopFromRoutine();
}
} // namespace

float CharacterHittedState::PunchSign() const {
    const BaseCharacter* op = _parent->_opponent.Get();
    return op && op->isFacingRight ? 1.0f : -1.0f;
}

void CharacterHittedState::ResetDeltalTime() {
    _durationStun = 0.0f;
    runDeltalTime = 0.0f;
}

void CharacterHittedState::EnterState() {
    BaseCharacter& f = *_parent;
    if (!_hitEvent) return;
    const HitEvent& hit = *_hitEvent;
    // 1.
    f.UpdateFacingEnemy();
    mRunUnScaleDeltaTime = 0.0f;
    if (f.physicHandler) f.physicHandler->StopHorizontal();
    // 2. and 3.
    mDurationToChangeHittedWallAnim = 0.1f * f.ClipLength(hit.hitAnimNormal.nameAnim);
    mCanPlayAnimHittedOnWall = true;
    // Cleared first because the lookup may find nothing, and the previous blow's wall force must
    // not remain.
    _ForceOnWall.reset();
    if (f.physicHandler)
        if (const ForceInfo* wall = GlobalInfo::GetForceOnWeight(hit.listForceOnWall, f.physicHandler->weightCharacter))
            _ForceOnWall = *wall;
    // 4.
    if (IsZero(_ForceOnWall) && f.isHitWall()) {
        // Already at the wall with a zero wall force, the fighter starts straight in the wall
        // clip, and the cleared flag stops a second switch later.
        mCurrentHitAnim = hit.hitAnimOnWall;
        f.deadAnimInfo = hit.hitAnimDeadOnWall;
        mCanPlayAnimHittedOnWall = false;
    } else {
        mCurrentHitAnim = hit.hitAnimNormal;
        f.deadAnimInfo = hit.hitAnimDead;
    }
    // 5.
    mCanShakeCameraOnHitGround = !mCurrentHitAnim.listDurationCheckHitGround.empty();
    mIndexShakeCamera = 0;
    // 6.
    if (!mCurrentHitAnim.nameAnimBase.empty() && !f.isPause()) {
        // A blow that kills plays the death slot at once, if there is one; otherwise the normal
        // reaction slot is used.
        const std::string& slot = f.isDead() && !f.deadAnimInfo.nameAnimBase.empty() ? f.deadAnimInfo.nameAnimBase
                                                                                       : mCurrentHitAnim.nameAnimBase;
        f.CroosFadeAnimation(slot, kFade, 0.0f, 0.0f);
    }
    // 7.
    CameraShake::StartShakeCamera(CameraShake::Mirrored(hit.cameraShakeHitted, PunchSign()));
    // 9. (before the hit-stop, which may end at once)
    mCanNextState = false;
    // 8. The hit-stop: game time stands still for the blow's real seconds.
    mHitStopRoutine.Stop();
    // EndHitStop does nothing unless this flag is set, so it must be true before either branch
    // below.
    mCanPlayEffectHitted = true;
    mFrozeTime = false;
    // A killing blow does not freeze game time here, yet its real-time wait still runs and holds
    // back mCanNextState.
    if (!f.isDead() && hit.durationEffectHitted > 0.0f) {
        engine::Time::SetTimeScale(0.0);
        mFrozeTime = true;
    }
    if (hit.durationEffectHitted > 0.0f)
        mHitStopRoutine = f.StartCoroutine(CRHitStop(this, hit.durationEffectHitted, engine::Ref<engine::Component>(&f)));
    else
        EndHitStop();
    // 10.
    const PunchShakeInfo& body = hit.shakeOpponentOnHitted;
    if (body.durationShake > 0.0f && f.animatorHolder) {
        engine::GameObject* holder = f.animatorHolder.Get();
        engine::Ref<engine::GameObject> held(holder);
        const glm::vec3 punch(body.directorShake.x * PunchSign(), body.directorShake.y, 0.0f);
        auto tween = engine::Tweens::PunchPosition(holder->GetTransform(), punch, body.durationShake, body.vibrato, 1.0f);
        // Without this the punch would stand still during the hit-stop, when the time scale is 0.
        tween->SetIgnoreTimeScale(true);
        tween->OnComplete([held] {
            // Puts the holder back at its local origin so that no offset remains after the punch.
            // The reference covers a holder destroyed before the tween ends.
            if (engine::GameObject* h = held.Get()) h->GetTransform().SetLocalPosition(glm::vec3(0.0f));
        });
    }
    // 11. and 12.
    if (f.physicHandler) {
        f.physicHandler->SetForceHitted(f.GetAtkDirection(false), hit, false);
        // With canForceOnWall set the wall clip starts now, without the delay used in ExcuseState,
        // unless step 4 has already chosen it.
        if (f.physicHandler->canForceOnWall && mCanPlayAnimHittedOnWall) SwitchToWallReaction();
    }
}

// Swaps the running reaction for the wall version. deadAnimInfo changes with it because the
// knock-out state reads its fall times from there. Clearing the flag limits the switch to once per
// entry.
void CharacterHittedState::SwitchToWallReaction() {
    BaseCharacter& f = *_parent;
    f.CroosFadeAnimation(_hitEvent->hitAnimOnWall.nameAnimBase, kFade, 0.0f, 0.0f);
    f.deadAnimInfo = _hitEvent->hitAnimDeadOnWall;
    mCurrentHitAnim = _hitEvent->hitAnimOnWall;
    mCanPlayAnimHittedOnWall = false;
}

// Both the coroutine and the update can call this; the first call clears the flag and later ones
// return. It also opens the way to the wake-up state.
void CharacterHittedState::EndHitStop() {
    if (!mCanPlayEffectHitted) return;
    mCanPlayEffectHitted = false;
    mCanNextState = true;
    // Game time comes back only while the battle is not paused (the pause keeps it at 0 itself).
    if (mFrozeTime && !BattleMenu::isPause) engine::Time::SetTimeScale(1.0);
    mFrozeTime = false;
}

void CharacterHittedState::ResetHitStopFromRoutine() { EndHitStop(); }

void CharacterHittedState::ExcuseState() {
    BaseCharacter& f = *_parent;
    if (!_hitEvent) return;
    const HitEvent& hit = *_hitEvent;
    // 1. (the hit-stop's own real-time wait normally ends it first)
    if (mCanPlayEffectHitted && mRunUnScaleDeltaTime >= hit.durationEffectHitted) EndHitStop();
    // 2.
    const auto& falls = mCurrentHitAnim.listDurationCheckHitGround;
    // Fall times count from entry, not from the previous shake: 0.4 and 0.9 mean those two
    // moments. A fall that is due waits until the fighter is on the ground, and one call handles
    // at most one fall.
    if (mCanShakeCameraOnHitGround && static_cast<size_t>(mIndexShakeCamera) < falls.size() &&
        mRunUnScaleDeltaTime >= falls[static_cast<size_t>(mIndexShakeCamera)] && f.isGround()) {
        CameraShake::StartShakeCamera(CameraShake::Mirrored(GlobalInfo::I()->cameraShakeFallHitGround, PunchSign()));
        ++mIndexShakeCamera;
        if (static_cast<size_t>(mIndexShakeCamera) >= falls.size()) mCanShakeCameraOnHitGround = false;
    }
    // 3.
    mRunUnScaleDeltaTime += static_cast<float>(engine::Time::UnscaledDeltaTime());
    // 4.
    if (runDeltalTime >= mDurationToChangeHittedWallAnim && IsZero(_ForceOnWall) && f.isHitWall() &&
        mCanPlayAnimHittedOnWall)
        SwitchToWallReaction();
    // 5. A knocked-out fighter is refused (the change is not forced) and stays here.
    if (f.wakeUpState && runDeltalTime >= _durationStun && mCanNextState) {
        // The names must be stored before the change: the wake-up state reads them on entry, and
        // hit refers to the blow that ExitState discards.
        f.wakeUpState->SetNameAnim(hit.wakeUpAnimBase, hit.wakeUpAnim);
        f.ChangeState(f.wakeUpState.get(), false);
    }
}

// Stopping the routine also cancels its return of game time, so a reaction cut short must restore
// the scale here. The stun goes back to 0 so that the next blow does not add to what was left.
void CharacterHittedState::ExitState() {
    mHitStopRoutine.Stop();
    if (mFrozeTime && !BattleMenu::isPause) engine::Time::SetTimeScale(1.0);
    mFrozeTime = false;
    mCanPlayEffectHitted = false;
    _hitEvent.reset();
    _durationStun = 0.0f;
}
