/*
 * Runs its strikes from a clock instead of from timeline events: the spawn event arms it, the step
 * before the phase clock casts, and the hit callback strikes with the event that step stored. The
 * phase reset disarms it and the kit's end undoes the changes to body and prop.
 */
#include "skills/kits/Zorvex/ZorvexUltimate.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "fight/character/BaseCharacter.h"
#include "skills/kits/common/KitRuleChecks.h"

KF_REGISTER_COMPONENT(ZorvexUltimate)

KF_REGISTER_KIT_RULE("ZorvexUltimate", [](const KitRuleContext& c) {
    c.NeedPhases(2);
    c.NeedRef("circleCollider2D");
    c.NeedHitEventsWhereAction(static_cast<int>(enumActionSkill::eventCheckSpawnBullet));
    KitRuleChecks::NeedPositive(c, "/charMoveSpeed");
})

void ZorvexUltimate::ResetAllSetting() {
    BaseKitSkill::ResetAllSetting();
    // A clock armed in the previous phase would otherwise go on casting in the new one.
    mCanHitted = false;
}

void ZorvexUltimate::EventCheckSpawnBullet() {
    if (OwnerHitOrParked()) return;
    PlaceProp(mCurrentBullet.Get(), projectileData.offset);
    ArmHitClock();
}

void ZorvexUltimate::FrameWorkBeforePhaseClock() {
    if (HitClockStep({CastShape::Circle, true, true, false, false}) == ClockResult::Stopped) AbortFrame();
}

void ZorvexUltimate::OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) {
    KitStrike(opponentChar, rayPos);
    // HitClockStep stores the event before it casts, so this is the type of the hit that just
    // landed.
    if (mCurrentHitEvent.hitType == HitType::Hard) CloseBackdropEarly();
}

void ZorvexUltimate::OnDashKitEnd() {
    BaseCharacter* o = owner.Get();
    if (o && o->bodyCollider) o->bodyCollider->size = o->originalSizeBodyCollider;
    HideProp(mCurrentBullet.Get(), true);
}
