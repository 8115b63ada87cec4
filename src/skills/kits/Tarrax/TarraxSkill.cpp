/*
 * Fills in the strike phase of the dash-and-strike base: one event casts the shaped box, another
 * places the prop, and the end hook in the header hides that prop again.
 */
#include "skills/kits/Tarrax/TarraxSkill.h"

#include "engine/data/ComponentRegistry.h"
#include "skills/kits/common/KitRuleChecks.h"

KF_REGISTER_COMPONENT(TarraxSkill)

KF_REGISTER_KIT_RULE("TarraxSkill", [](const KitRuleContext& c) {
    c.NeedPhases(2);
    if (c.Phases().size() > 2) c.Error(".listAnimationInfo", "this kit has 2 phases (the dash, the strike)");
    c.NeedRef("boxCollider2D");
    KitRuleChecks::NeedPositive(c, "/charMoveSpeed");
})

void TarraxSkill::EventCheckHitData() { HitCast({CastShape::Box, true, true, true, false}); }

void TarraxSkill::EventCheckSpawnEffect() { PlaceProp(mCurrentBullet.Get(), projectileData.offset); }
