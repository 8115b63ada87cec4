/*
 * Registers the carry kit and states what its template must hold: three phases, the circle
 * collider, hit events where a spawn event occurs, and a positive move speed.
 */
#include "skills/kits/Plushor/PlushorUltimate.h"

#include "engine/data/ComponentRegistry.h"
#include "skills/kits/common/KitRuleChecks.h"

KF_REGISTER_COMPONENT(PlushorUltimate)

KF_REGISTER_KIT_RULE("PlushorUltimate", [](const KitRuleContext& c) {
    c.NeedPhases(3);
    c.NeedRef("circleCollider2D");
    c.NeedHitEventsWhereAction(static_cast<int>(enumActionSkill::eventCheckSpawnBullet));
    KitRuleChecks::NeedPositive(c, "/charMoveSpeed");
})
