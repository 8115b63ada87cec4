/*
 * Only registers the kit and its template checks; the carry itself runs in the base class, steered
 * by the options in the header.
 */
#include "skills/kits/Vanguardo/VanguardoUltimate.h"

#include "engine/data/ComponentRegistry.h"
#include "skills/kits/common/KitRuleChecks.h"

KF_REGISTER_COMPONENT(VanguardoUltimate)

KF_REGISTER_KIT_RULE("VanguardoUltimate", [](const KitRuleContext& c) {
    c.NeedPhases(3);
    c.NeedRef("circleCollider2D");
    c.NeedHitEventsWhereAction(static_cast<int>(enumActionSkill::eventCheckSpawnBullet));
    KitRuleChecks::NeedPositive(c, "/charMoveSpeed");
})
