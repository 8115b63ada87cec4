/*
 * Drives one timeline phase in which two things move independently: the hero, through mCanMoving
 * and mCurrentMoveSpeed, and the projectile, through its own record. Events switch the hero's run
 * on and off and launch the projectile, while FrameWork flies it and runs its hit clock.
 * Projectile strikes come back through the callback bound in Awake, and the hero's box casts go
 * through HitCast. Both end in KitStrike, but only the callback advances the hit index itself and
 * lifts the backdrop.
 */
#include "skills/kits/Talvok/TalvokUltimate.h"

#include <glm/geometric.hpp>

#include "engine/data/ComponentRegistry.h"
#include "fight/character/BaseCharacter.h"
#include "framework/helpers/TranformExtensions.h"
#include "skills/BaseEffect.h"
#include "skills/kits/common/KitStops.h"
#include "skills/kits/common/KitRuleChecks.h"
#include "skills/kits/common/KitTurn.h"

KF_REGISTER_COMPONENT(TalvokUltimate)

KF_REGISTER_KIT_RULE("TalvokUltimate", [](const KitRuleContext& c) {
    c.NeedPhases(1);
    c.NeedHitEvents(0);
    c.NeedRef("boxCollider2D");
    KitRuleChecks::NeedPositive(c, "/projectileUltimateData/moveSpeed");
})

void TalvokUltimate::Awake() {
    BaseKitSkill::Awake();
    if (engine::GameObject* prop = projectileUltimateData.propObject.Get()) prop->SetActive(false);
    // The record holds a callback that captures this component, so projectile strikes land in
    // ActionOnHittedOpponent and not in OnHittedOpponent.
    projectileUltimateData.actionOnHittedOpponent = [this](BaseCharacter* f, const glm::vec3& p) {
        ActionOnHittedOpponent(f, p);
    };
}

void TalvokUltimate::StartSkill(BaseCharacter* _owner) {
    BaseKitSkill::StartSkill(_owner);
    if (!IsRunning()) return;
    BaseCharacter* op = owner->_opponent.Get();
    // The bone is looked up again at each start, since the opponent may differ; without an
    // opponent the reference is cleared and not left on an old one.
    mParentOpponentBody.Reset(op ? TranformExtensions::FindDeepChildWithStartName(op->GetGameObject(),
                                                                                  nameParentOpponentBody)
                                 : nullptr);
    TakeDirection();
    mCanMoving = false;
    mCurrentMoveSpeed = charMoveSpeed;
    projectileUltimateData.canHitted = false;
    projectileUltimateData.canMoving = false;
    StartPhase(0, EndSkillAction());
    // Preloads the first hit event because the spawn event reads its durationEffectHitted for the
    // launch, which may come before any cast has chosen an event.
    if (const HitEvent* first = PhaseHitEvent(0)) {
        mCurrentHitEvent = *first;
        mHasCurrentHitEvent = true;
    }
}

void TalvokUltimate::EventCheckMoveBullet() {
    mCanMoving = true;
    mCurrentMoveSpeed = charMoveSpeed;
}

void TalvokUltimate::EventCheckMoveJump() {
    mCanMoving = true;
    mCurrentMoveSpeed = charJumpMoveSpeed;
}

void TalvokUltimate::EventCheckStopBullet() { mCanMoving = false; }

void TalvokUltimate::EventCheckPlaySound() { SoundStep(); }

void TalvokUltimate::OnMoving() {
    BaseCharacter* o = owner.Get();
    if (o == nullptr) return;
    // Contact is tested before the view edge, so a hero touching the opponent at the edge stops
    // running and the phase plays on; the edge ends the skill only without contact.
    if (o->isHitOpponent()) {
        mCanMoving = false;
        return;
    }
    if (KitStops::PastViewEdge(*o)) {
        EndSkill();
        return;
    }
    if (o->physicHandler) o->physicHandler->OnMove(glm::vec3(mV2DirectionMove, 0.0f), mCurrentMoveSpeed);
}

void TalvokUltimate::EventCheckHitData() { HitCast({CastShape::Box, true, true, true}); }

void TalvokUltimate::SpawnBulletEffect(const glm::vec3& pos) {
    BaseEffect* effect = SpawnEffect(pos, effectBulletData, EffectPlacement::Plain);
    if (effect == nullptr) return;
    engine::Transform& t = effect->GetGameObject()->GetTransform();
    const glm::vec3 at = t.Position();
    // Without a bone the effect's own position stands in, which gives a zero direction and leaves
    // the effect's rotation as spawned.
    const glm::vec3 bone = mParentOpponentBody ? mParentOpponentBody->GetTransform().Position() : at;
    mV3TargetDirCollider = glm::vec2(bone.x - at.x, bone.y - at.y);
    // Normalizing a near-zero vector would give an invalid direction. With the effect at (2, 1)
    // and the bone at (5, 5), the vector (3, 4) has length 5 and the right axis becomes (0.6,
    // 0.8).
    if (glm::length(mV3TargetDirCollider) > 1e-6f) {
        KitTurn::SetRight(t, glm::vec3(glm::normalize(mV3TargetDirCollider), 0.0f));
        // The record's angles are added after the aim, as a correction on top of it; set earlier,
        // they would be overwritten by SetRight.
        t.SetEulerAngles(t.EulerAngles() + effectBulletData.eulerAngles);
    }
}

void TalvokUltimate::EventCheckSpawnBullet() {
    BaseCharacter* o = owner.Get();
    BaseCharacter* op = o ? o->_opponent.Get() : nullptr;
    if (o == nullptr || op == nullptr) return;
    SpawnBulletEffect(o->Trans().Position());
    StartRoutineIfActive(CheckDeSpawn(projectileUltimateData.durationDeSpawn));
    // The last argument is a point in game time, not a duration: at time 10 with a duration of 0.2
    // it is 10.2.
    projectileUltimateData.CheckSpawnBullet(o->Trans().Position(), FacingDirection(), op->Trans().Position(),
                                            GameTime() + mCurrentHitEvent.durationEffectHitted);
}

// Waits out the projectile's life, then stops its flight before disarming it.
engine::Routine TalvokUltimate::CheckDeSpawn(float duration) {
    co_await engine::WaitSeconds(duration);
    projectileUltimateData.canMoving = false;
    projectileUltimateData.Disarm();
}

// The facing is updated first because TakeDirection derives the move direction, which the run and
// the projectile's hit clock both use, for this frame.
void TalvokUltimate::OnFrameBegin() {
    if (BaseCharacter* o = owner.Get()) o->UpdateFacingEnemy();
    TakeDirection();
}

void TalvokUltimate::FrameWork() {
    BaseCharacter* o = owner.Get();
    TalvokUltimateData& p = projectileUltimateData;
    if (o == nullptr || !p.Shown() || _currentAnimInfo == nullptr) return;
    if (p.canMoving) p.OnMoving([&p] { p.Disarm(); });
    // The flight step can disarm the projectile through its callback, so it is checked again
    // before a strike is tried.
    if (!p.Shown()) return;
    p.RunHitClock(GameTime(), _currentAnimInfo->arrayHitEvents, mIndexHitted, mCurrentHitEvent, mV2DirectionMove,
                  targetMask, o->isNpc);
}

void TalvokUltimate::ActionOnHittedOpponent(BaseCharacter* fighter, const glm::vec3& point) {
    KitStrike(fighter, point);
    // Only the first strike after a launch advances the index here; with the index at 0, it
    // becomes 1 and later strikes leave it to the clock.
    if (!projectileUltimateData.isFirstHitted) {
        projectileUltimateData.isFirstHitted = true;
        ++mIndexHitted;
    }
    if (mCurrentHitEvent.hitType == HitType::Hard) CloseBackdropEarly();
}

void TalvokUltimate::OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) {
    KitStrike(opponentChar, rayPos);
}

void TalvokUltimate::EndSkill() {
    if (!IsRunning()) return;
    if (BaseCharacter* o = owner.Get(); o && o->bodyCollider) o->bodyCollider->size = o->originalSizeBodyCollider;
    // A projectile still up would show again at the object's next use, before its own launch.
    projectileUltimateData.canMoving = false;
    // Also covers an end that comes before CheckDeSpawn has finished waiting.
    projectileUltimateData.Disarm();
    BaseKitSkill::EndSkill();
    ReloadIfStillInOwnState();
}
