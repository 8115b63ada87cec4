/*
 * Gives the shared trail striker its trail object and template checks.
 */
#include "skills/kits/Gale/GaleUltimate.h"

#include "engine/data/ComponentRegistry.h"
#include "skills/kits/common/KitRuleChecks.h"

KF_REGISTER_COMPONENT(GaleUltimate)

KF_REGISTER_KIT_RULE("GaleUltimate", [](const KitRuleContext& c) {
    c.NeedPhases(2);
    c.NeedRef("circleCollider2D");
    TrailStriker::NeedTrail(c);
    KitRuleChecks::NeedPositive(c, "/charMoveSpeed");
})

void GaleUltimate::Awake() {
    // Must come before the base Awake, so that it finds the trail already in mCurrentBullet; one
    // that is already set is kept.
    if (!mCurrentBullet) mCurrentBullet = galeSkillData.propObject;
    TrailStriker::Awake();
}
