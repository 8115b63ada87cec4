/*
 * Adds an early backdrop close after the striker's own stop handling and registers the phases and
 * circle collider the kit requires.
 */
#include "skills/kits/Zenithar/ZenitharUltimate.h"

#include "engine/data/ComponentRegistry.h"
#include "skills/kits/common/KitRuleChecks.h"

KF_REGISTER_COMPONENT(ZenitharUltimate)

KF_REGISTER_KIT_RULE("ZenitharUltimate", [](const KitRuleContext& c) {
    c.NeedPhases(2);
    c.NeedRef("circleCollider2D");
})

void ZenitharUltimate::OnOwnerStopped() {
    ContactDashStriker::OnOwnerStopped();
    CloseBackdropEarly();
}
