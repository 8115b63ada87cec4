/*
 * Dashes at the opponent in phase 0 and strikes in phase 1. OnMoving is the only link between the
 * two: it keeps calling the dash until that reports arrival, then starts the strike phase, whose
 * hit-data events use up the hit events in order.
 */
#include "skills/kits/Brawnox/BrawnoxSkill.h"

#include "engine/data/ComponentRegistry.h"
#include "fight/character/BaseCharacter.h"
#include "skills/kits/common/OwnerItems.h"
#include "skills/kits/common/KitRuleChecks.h"

KF_REGISTER_COMPONENT(BrawnoxSkill)

KF_REGISTER_KIT_RULE("BrawnoxSkill", [](const KitRuleContext& c) {
    c.NeedPhases(2);
    c.NeedRef("boxCollider2D");
})

void BrawnoxSkill::StartSkill(BaseCharacter* _owner) {
    BaseKitSkill::StartSkill(_owner);
    if (!IsRunning()) return;
    OwnerItems::Show(owner.Get(), false);
    TakeDirection();
    mCanMoving = true;
    HideProp(mCurrentBullet.Get(), false);
    // Without an end action here, the animation running out does not start the strike; arrival
    // does.
    StartPhase(0, nullptr);
}

void BrawnoxSkill::OnMoving() {
    if (ApproachDash(DashKind::WallStop) != DashResult::Arrived) return;
    StopRunSound();
    StartPhase(1, EndSkillAction());
}

void BrawnoxSkill::EventCheckHitData() {
    const HitEvent* event = mIndexHitted < PhaseHitEventCount() ? PhaseHitEvent(mIndexHitted) : nullptr;
    BaseCharacter* o = owner.Get();
    if (event == nullptr || o == nullptr) return;
    // The event is copied before the cast because CastCurrent works from the current hit event.
    mCurrentHitEvent = *event;
    mHasCurrentHitEvent = true;
    ++mIndexHitted;
    const StateID state = o->stateID();
    // Being hit only hides the effect. The hit event is still used up, the timer still starts and
    // the box is still cast.
    if (state != StateID::HittedStateID && state != StateID::NullStateID)
        PlaceProp(mCurrentBullet.Get(), projectileData.offset);
    else
        HideProp(mCurrentBullet.Get(), false);
    StartEndTimer(StrikeTimeLimit);
    CastCurrent({CastShape::Box, true, true, false});
}

void BrawnoxSkill::EventCheckPlaySound() { SoundStep(); }

void BrawnoxSkill::OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) {
    KitStrike(opponentChar, rayPos);
}

void BrawnoxSkill::EndSkill() {
    if (!IsRunning()) return;
    // An end during the dash never reaches the arrival branch, so the run sound is stopped here as
    // well.
    StopRunSound();
    HideProp(mCurrentBullet.Get(), true);
    BaseKitSkill::EndSkill();
    ReloadIfStillInOwnState();
}
