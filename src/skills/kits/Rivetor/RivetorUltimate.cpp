/*
 * Runs a charge with the fist and then a volley, both through one hit callback. The wind-up ends
 * in EndOfWindUp, which arms the fist and lets OnMoving drive the hero; the first strike in
 * OnHittedOpponent stops the run and starts phase 2, whose spawn events set the laser clock that
 * FrameWork reads. mCanHitted gates both kinds of cast, mIsFirstHitted shuts off the fist, and
 * mIndexHitted points at the next hit event of the phase.
 */
#include "skills/kits/Rivetor/RivetorUltimate.h"

#include "engine/data/ComponentRegistry.h"
#include "fight/character/BaseCharacter.h"
#include "framework/helpers/TranformExtensions.h"
#include "skills/kits/common/AimedBeam.h"
#include "skills/kits/common/KitStops.h"
#include "skills/kits/common/KitRuleChecks.h"
#include "skills/kits/common/KitTurn.h"

KF_REGISTER_COMPONENT(RivetorUltimate)

KF_REGISTER_KIT_RULE("RivetorUltimate", [](const KitRuleContext& c) {
    c.NeedPhases(3);
    c.NeedRef("boxCollider2D");
    c.NeedRef("boxColliderLazer2D");
    c.NeedHitEvents(0);
    c.NeedHitEventsWhereAction(static_cast<int>(enumActionSkill::eventCheckSpawnBullet));
    KitRuleChecks::NeedActionsWithinList(c, -1, static_cast<int>(enumActionSkill::eventCheckSpawnBullet),
                                         "arrayProjectileData");
})

void RivetorUltimate::Awake() {
    BaseKitSkill::Awake();
    for (ProjectileData& p : arrayProjectileData)
        if (engine::GameObject* o = p.propObject.Get()) o->SetActive(false);
}

void RivetorUltimate::StartSkill(BaseCharacter* _owner) {
    BaseKitSkill::StartSkill(_owner);
    if (!IsRunning()) return;
    TakeDirection();
    // Left over from the last use, these must be cleared before the first phase: a stale
    // mIsFirstHitted would keep the fist from being cast and the volley from starting.
    mCanHitted = false;
    mCanMoving = false;
    mIsFirstHitted = false;
    mIndexProjectile = 0;
    mCurrentBullet.Reset(nullptr);
    mParentHand.Reset(FindOwnerBone(nameParentHand));
    StartPhase(0, [this] { EndOfWindUp(); });
}

void RivetorUltimate::EndOfWindUp() {
    // The index is read but not moved on; the fist's event is counted as used when the strike
    // lands.
    const HitEvent* event = PhaseHitEvent(mIndexHitted);
    engine::GameObject* fist = boxCollider2D ? boxCollider2D->GetGameObject() : nullptr;
    if (event != nullptr && fist != nullptr) {
        mCurrentHitEvent = *event;
        mHasCurrentHitEvent = true;
        OrientToFacing(*fist);
        if (mParentHand) fist->SetParent(mParentHand.Get(), true);
        // Position and angles count from the parent, so they are set after the fist hangs on the
        // hand. Without a hand they count from the parent it already has.
        fist->GetTransform().SetLocalPosition(event->hitCollider.localPos);
        fist->GetTransform().SetLocalEulerAngles(glm::vec3(0.0f));
        boxCollider2D->size = event->hitCollider.size;
        fist->SetActive(true);
    }
    mCanHitted = true;
    mCanMoving = true;
    // No end action: the run has no set length, and it is the first strike or a stop in OnMoving
    // that leads on from here.
    StartPhase(1, nullptr);
}

void RivetorUltimate::OnMoving() {
    BaseCharacter* o = owner.Get();
    // Contact holds the hero in place but leaves the run flag up, so the fist is still cast until
    // it strikes.
    if (o == nullptr || o->isHitOpponent()) return;
    if (KitStops::WallSameFacing(*o) || KitStops::PastViewEdge(*o)) {
        mCanMoving = false;
        EndSkill();
        return;
    }
    if (o->physicHandler) o->physicHandler->OnMove(glm::vec3(mV2DirectionMove, 0.0f), charMoveSpeed);
}

void RivetorUltimate::EventCheckSpawnBullet() {
    BaseCharacter* o = owner.Get();
    BaseCharacter* op = o ? o->_opponent.Get() : nullptr;
    const HitEvent* event = PhaseHitEvent(mIndexHitted);
    if (o == nullptr || op == nullptr || event == nullptr) return;
    // The index grows by one for a spawn event that passes these tests: with 3 projectiles a
    // fourth event finds index 3, is logged and shows nothing.
    if (mIndexProjectile < 0 || mIndexProjectile >= static_cast<int>(arrayProjectileData.size())) {
        LogBoundsFault("projectile " + std::to_string(mIndexProjectile));
        return;
    }
    mCurrentHitEvent = *event;
    mHasCurrentHitEvent = true;
    mParentOpponentBody.Reset(TranformExtensions::FindDeepChildWithStartName(op->GetGameObject(), nameParentOpponentBody));
    const ProjectileData& data = arrayProjectileData[static_cast<size_t>(mIndexProjectile++)];
    mCurrentBullet = data.propObject;
    engine::GameObject* projectile = mCurrentBullet.Get();
    if (projectile == nullptr) return;
    const glm::vec3 point = AimedBeam::OwnerPoint(o->Trans().Position(), FacingDirection().x, data.offset);
    engine::GameObject* bone = mParentOpponentBody.Get();
    // The old aim goes in, with a null target if the bone was not found, and the returned one
    // replaces it; FrameWork sweeps the laser along this stored value.
    mV3TargetDirCollider = AimedBeam::Place(projectile->GetTransform(), point, bone ? &bone->GetTransform() : nullptr,
                                            mV3TargetDirCollider);
    // The laser box rides with the projectile it casts for.
    if (boxColliderLazer2D) {
        engine::Transform& laser = boxColliderLazer2D->GetGameObject()->GetTransform();
        laser.SetPosition(point);
        // Copied after Place has worked on the projectile's transform; the sweep later takes its
        // box angle from here.
        laser.SetRotation(projectile->GetTransform().Rotation());
    }
    projectile->SetActive(true);
    mCanHitted = true;
    // The hit event is not used up here, so the clock's first cast takes this same one: spawned at
    // 10.0 s with a duration of 0.2, it is cast from 10.2 s on.
    mDurationCheckHitted = GameTime() + event->durationCheckHitted;
}

void RivetorUltimate::EventCheckStopBullet() {
    // Hiding is enough to pause the laser, since FrameWork casts it only while the projectile is
    // active.
    if (engine::GameObject* projectile = mCurrentBullet.Get()) projectile->SetActive(false);
}

void RivetorUltimate::EventCheckPlaySound() { SoundStep(); }

void RivetorUltimate::FrameWork() {
    if (!mCanHitted || !IsRunning()) return;
    engine::GameObject* projectile = mCurrentBullet.Get();
    if (projectile != nullptr && projectile->ActiveSelf() && GameTime() >= mDurationCheckHitted) {
        // The count is tested before the lookup, so running out of hit events is a normal end that
        // just stops the casts.
        const HitEvent* event = mIndexHitted < PhaseHitEventCount() ? PhaseHitEvent(mIndexHitted) : nullptr;
        if (event == nullptr) {
            mCanHitted = false;
        } else {
            mCurrentHitEvent = *event;
            // The next wait is that of the event now being cast: with durations 0.2 and 0.3 and a
            // first cast at 10.2 s, the second comes at 10.4 s.
            mDurationCheckHitted = GameTime() + event->durationCheckHitted;
            if (boxColliderLazer2D)
                CheckHit(AimedBeam::ThinSweep(*boxColliderLazer2D,
                                              KitTurn::Angle2D(boxColliderLazer2D->GetGameObject()->GetTransform()),
                                              mV3TargetDirCollider, targetMask));
            ++mIndexHitted;
        }
    }
    // The flags are read again because a laser strike just above may have put the fist away or
    // ended the skill in this same frame. The fist box is swept at angle 0, whatever the turn of
    // the hand.
    if (!mIsFirstHitted && mCanHitted && boxCollider2D && IsRunning())
        CheckHit(AimedBeam::ThinSweep(*boxCollider2D, 0.0f, glm::vec3(mV2DirectionMove, 0.0f), targetMask));
}

void RivetorUltimate::PutFistAway() {
    if (boxCollider2D) HideProp(boxCollider2D->GetGameObject(), true);
}

void RivetorUltimate::OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) {
    BaseCharacter* o = owner.Get();
    if (o == nullptr) return;
    StandardStrike(opponentChar, rayPos, mCurrentHitEvent, o->GetAtkDirection(false));
    if (!mIsFirstHitted) {
        mIsFirstHitted = true;
        // Stays down until a spawn event of the volley raises it, so nothing is cast in between.
        mCanHitted = false;
        mCanMoving = false;
        ++mIndexHitted;
        PutFistAway();
        StartPlayAnim(
            2,
            [this] {
                if (BaseCharacter* self = owner.Get()) self->UpdateFacingEnemy();
                // Phase 2 counts its own hit and sound events from 0; the counters of the run must
                // not carry over.
                mIndexHitted = 0;
                mIndexSound = 0;
            },
            EndSkillAction());
    }
    if (mCurrentHitEvent.hitType == HitType::Hard) CloseBackdropEarly();
}

void RivetorUltimate::EndSkill() {
    if (!IsRunning()) return;
    // Both props are put away here too, because a run stopped by a wall or the view edge ends
    // without a strike.
    PutFistAway();
    if (engine::GameObject* projectile = mCurrentBullet.Get()) projectile->SetActive(false);
    BaseKitSkill::EndSkill();
    ReloadIfStillInOwnState();
}
