/*
 * Leaves the trail and the run to animation events and holds the template rule that both colours
 * register.
 */
#include "skills/kits/Gubbin/GubbinUltimate.h"

#include "skills/kits/common/KitRuleChecks.h"

void GubbinUltimate::EventCheckSpawnEffect() {
    if (!OwnerHitOrParked()) ShowTrail();
}

void GubbinUltimate::EventCheckMoveBullet() {
    // While the owner is hit or parked the flag stays as it was.
    if (!OwnerHitOrParked()) mCanMoving = true;
}

void GubbinUltimate::Rule(const KitRuleContext& c) {
    c.NeedPhases(2);
    c.NeedRef("circleCollider2D");
    NeedTrail(c);
    KitRuleChecks::NeedPositive(c, "/charMoveSpeed");
}
