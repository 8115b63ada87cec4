/*
 * Adds a strike prop to the shared trail striker, showing it on arrival and hiding it at the
 * striker's end, after the base's own step.
 */
#include "skills/kits/Gale/GaleSkill.h"

#include "engine/data/ComponentRegistry.h"
#include "skills/kits/common/KitRuleChecks.h"

KF_REGISTER_COMPONENT(GaleSkill)

KF_REGISTER_KIT_RULE("GaleSkill", [](const KitRuleContext& c) {
    c.NeedPhases(2);
    c.NeedRef("circleCollider2D");
    TrailStriker::NeedTrail(c);
    KitRuleChecks::NeedPositive(c, "/charMoveSpeed");
})

void GaleSkill::OnArrived() {
    TrailStriker::OnArrived();
    // Placed here and not at the start, so a run that never arrives shows no prop.
    PlaceProp(mCurrentBullet.Get(), projectileData.offset);
}

void GaleSkill::OnStrikerEnd() {
    TrailStriker::OnStrikerEnd();
    HideProp(mCurrentBullet.Get(), true);
}
