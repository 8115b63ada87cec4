/*
 * Phase 0 starts without an end callback, so the skill moves on only when OnMoving sees the dash
 * arrive and starts phase 1, whose end callback closes the skill. The spawn event in between arms
 * the hit clock, and FrameWorkAfterTimeline steps that clock with the circle cast.
 */
#include "skills/kits/Talvok/TalvokSkill.h"

#include "engine/data/ComponentRegistry.h"
#include "fight/character/BaseCharacter.h"
#include "skills/kits/common/KitRuleChecks.h"

KF_REGISTER_COMPONENT(TalvokSkill)

KF_REGISTER_KIT_RULE("TalvokSkill", [](const KitRuleContext& c) {
    c.NeedPhases(2);
    c.NeedRef("circleCollider2D");
    c.NeedHitEventsWhereAction(static_cast<int>(enumActionSkill::eventCheckSpawnBullet));
})

void TalvokSkill::StartSkill(BaseCharacter* _owner) {
    BaseKitSkill::StartSkill(_owner);
    // The base start can leave the skill not running, and then no phase may begin.
    if (!IsRunning()) return;
    TakeDirection();
    mCanMoving = true;
    HideProp(mCurrentBullet.Get(), false);
    StartPhase(0, nullptr);
}

void TalvokSkill::ResetAllSetting() {
    BaseKitSkill::ResetAllSetting();
    mCanHitted = false;
}

void TalvokSkill::OnMoving() {
    if (ApproachDash(DashKind::WallStop) != DashResult::Arrived) return;
    StopRunSound();
    StartPhase(1, EndSkillAction());
}

void TalvokSkill::EventCheckSpawnBullet() {
    BaseCharacter* o = owner.Get();
    // A hero knocked into the hitted or null state gets neither the strike object nor an armed
    // clock.
    if (o == nullptr || o->stateID() == StateID::HittedStateID || o->stateID() == StateID::NullStateID) return;
    PlaceProp(mCurrentBullet.Get(), projectileData.offset);
    ArmHitClock();
}

void TalvokSkill::EventCheckPlaySound() { SoundStep(); }

void TalvokSkill::FrameWorkAfterTimeline() { HitClockStep({CastShape::Circle, true, true, false}); }

void TalvokSkill::OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) {
    KitStrike(opponentChar, rayPos);
    if (mCurrentHitEvent.hitType == HitType::Hard) CloseBackdropEarly();
}

void TalvokSkill::EndSkill() {
    // Makes a repeated end a no-op, so the collider reset and the reload happen once per run.
    if (!IsRunning()) return;
    StopRunSound();
    if (BaseCharacter* o = owner.Get(); o && o->bodyCollider) o->bodyCollider->size = o->originalSizeBodyCollider;
    HideProp(mCurrentBullet.Get(), false);
    BaseKitSkill::EndSkill();
    ReloadIfStillInOwnState();
}
