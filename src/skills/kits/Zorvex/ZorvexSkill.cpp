/*
 * Answers each hit-data event with one prop placement, one end wait and one box cast, all tied to
 * the phase's hit index.
 */
#include "skills/kits/Zorvex/ZorvexSkill.h"

#include "engine/data/ComponentRegistry.h"
#include "skills/kits/common/KitRuleChecks.h"

KF_REGISTER_COMPONENT(ZorvexSkill)

KF_REGISTER_KIT_RULE("ZorvexSkill", [](const KitRuleContext& c) {
    c.NeedPhases(2);
    c.NeedRef("boxCollider2D");
    KitRuleChecks::NeedPositive(c, "/charMoveSpeed");
})

void ZorvexSkill::EventCheckHitData() {
    // HitCast tests the index too, but only after the prop and the wait, so a spent phase must
    // leave here.
    if (mIndexHitted >= PhaseHitEventCount()) return;
    PlaceProp(mCurrentBullet.Get(), projectileData.offset);
    StartEndTimer(kEndAfterHit);
    HitCast({CastShape::Box, true, true, false, false});
}
