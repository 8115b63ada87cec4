/*
 * Registers the component and checks its template for the phases, circle, effects, run speed and
 * body width it needs; the dash itself comes from ContactDashStriker.
 */
#include "skills/kits/Growlo/GrowloUltimate.h"

#include "engine/data/ComponentRegistry.h"
#include "skills/kits/common/KitRuleChecks.h"

KF_REGISTER_COMPONENT(GrowloUltimate)

KF_REGISTER_KIT_RULE("GrowloUltimate", [](const KitRuleContext& c) {
    c.NeedPhases(2);
    c.NeedRef("circleCollider2D");
    KitRuleChecks::NeedEffectRecords(c, 1, 2, "the arrival, each cast");
    KitRuleChecks::NeedPositive(c, "/charMoveSpeed");
    KitRuleChecks::NeedPositive(c, "/expenSize/x");
})
