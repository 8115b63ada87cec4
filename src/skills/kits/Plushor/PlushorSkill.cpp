/*
 * Fills in what the shared dash-and-strike kit leaves to its classes: the spawn event's effect,
 * the clocked circle cast and the clean-up of the body capsule. The spawn event arms the clock,
 * and FrameWork steps it.
 */
#include "skills/kits/Plushor/PlushorSkill.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "fight/character/BaseCharacter.h"
#include "skills/kits/common/KitRuleChecks.h"

KF_REGISTER_COMPONENT(PlushorSkill)

KF_REGISTER_KIT_RULE("PlushorSkill", [](const KitRuleContext& c) {
    c.NeedPhases(2);
    c.NeedRef("circleCollider2D");
    c.NeedHitEventsWhereAction(static_cast<int>(enumActionSkill::eventCheckSpawnBullet));
    KitRuleChecks::NeedPositive(c, "/charMoveSpeed");
})

void PlushorSkill::ResetAllSetting() {
    BaseKitSkill::ResetAllSetting();
    // Keeps a hit flag left set by an earlier use from carrying over into this one.
    mCanHitted = false;
}

void PlushorSkill::EventCheckSpawnBullet() {
    if (BaseCharacter* o = owner.Get()) SpawnEffect(o->Trans().Position(), effectBulletData, EffectPlacement::Plain);
    // Armed outside the owner test, so the clock does not depend on the effect being spawned.
    ArmHitClock();
}

void PlushorSkill::FrameWork() {
    if (HitClockStep({CastShape::Circle, true, true, false, false}) == ClockResult::Stopped) AbortFrame();
}

void PlushorSkill::OnDashKitEnd() {
    BaseCharacter* o = owner.Get();
    if (o && o->bodyCollider) o->bodyCollider->size = o->originalSizeBodyCollider;
}
