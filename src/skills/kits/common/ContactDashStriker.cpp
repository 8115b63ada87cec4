/*
 * Dashes to the opponent and then strikes in place, using mCanMoving to run the dash and mDashOver
 * to mark that it arrived. Each physics step does one or the other: it advances the dash, or
 * checks after arrival whether both fighters now face the same way. Derived kits adjust this
 * through the options and hooks, and EndSkill undoes the enlarged body before the base class ends
 * the skill.
 */
#include "skills/kits/common/ContactDashStriker.h"

#include "engine/physics/CapsuleCollider2D.h"
#include "fight/character/BaseCharacter.h"

void ContactDashStriker::StartSkill(BaseCharacter* _owner) {
    BaseKitSkill::StartSkill(_owner);
    BaseCharacter* o = owner.Get();
    TakeDirection();
    mDashOver = false;
    // When this is false the kit stays in phase 0 until a derived kit's event sets mCanMoving.
    mCanMoving = Options().dashAtStart;
    if (circleCollider2D) OrientToFacing(*circleCollider2D->GetGameObject());
    mBodyExpanded = false;
    if (const glm::vec2* size = ExpandedBodySize(); size && o && o->bodyCollider) {
        o->bodyCollider->size = *size;
        mBodyExpanded = true;
    }
    StartPhase(0, nullptr);
}

void ContactDashStriker::FixedUpdate() {
    if (mCanMoving) {
        OnMoving();
        return;
    }
    // Before arrival mDashOver is false, so facing the same way does not end the kit here.
    if (!mDashOver || !Options().sameFacingEnds || !IsRunning()) return;
    BaseCharacter* o = owner.Get();
    BaseCharacter* op = o ? o->_opponent.Get() : nullptr;
    if (o && op && o->isFacingRight == op->isFacingRight) EndSkill();
}

void ContactDashStriker::OnMoving() {
    if (ApproachDash(DashKind::Contact) != DashResult::Arrived) return;
    mDashOver = true;
    const StrikerOptions options = Options();
    if (options.stopRunSound) StopRunSound();
    StartPhase(1, EndSkillAction());
    if (options.arrivalEffect) {
        // Looked up after StartPhase(1), so record 0 comes from the strike phase and not from the
        // dash.
        if (const EffectData* record = PhaseEffect(0); record && owner)
            SpawnEffect(owner->Trans().Position(), *record, EffectPlacement::Mirrored);
    }
    OnArrived();
}

void ContactDashStriker::EventCheckHitData() {
    if (!HitCast({CastShape::Circle, false, true, false})) return;
    // The cast can land a hit that ends the skill, so running is tested again before an effect is
    // spawned.
    if (!Options().effectPerCast || !IsRunning()) return;
    if (const EffectData* record = PhaseEffect(1); record && owner)
        SpawnEffect(owner->Trans().Position(), *record, EffectPlacement::Mirrored);
}

void ContactDashStriker::OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) {
    KitStrike(opponentChar, rayPos, StrikeVariant::NoClip);
    if (mCurrentHitEvent.hitType == HitType::Hard) CloseBackdropEarly();
}

void ContactDashStriker::OnOwnerStopped() {
    SendReloadToOwnState();
    ReleaseOpponentFromHit();
}

void ContactDashStriker::EndSkill() {
    if (!IsRunning()) return;
    BaseCharacter* o = owner.Get();
    if (Options().stopRunSound) StopRunSound();
    // Restored only if this use enlarged it, and from the owner's own original size, so no copy is
    // kept here.
    if (mBodyExpanded && o && o->bodyCollider) o->bodyCollider->size = o->originalSizeBodyCollider;
    mBodyExpanded = false;
    mCanMoving = false;
    OnStrikerEnd();
    BaseKitSkill::EndSkill();
    ReloadIfStillInOwnState();
}
