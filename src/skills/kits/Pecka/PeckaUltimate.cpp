/*
 * Registers the class under its own name and checks its templates with the DefaultUltimate rule,
 * looked up when the check runs; if none is found, nothing is checked.
 */
#include "skills/kits/Pecka/PeckaUltimate.h"

#include "engine/data/ComponentRegistry.h"
#include "skills/kits/common/KitRuleChecks.h"

KF_REGISTER_COMPONENT(PeckaUltimate)

KF_REGISTER_KIT_RULE("PeckaUltimate", [](const KitRuleContext& c) {
    // The default ultimate's own rules.
    if (const KitRule* rule = KitTemplateRules::Find("DefaultUltimate")) (*rule)(c);
})
