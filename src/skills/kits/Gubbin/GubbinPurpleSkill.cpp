/*
 * Registers the class and borrows CorvinSkill's template rule, looked up when the check runs, so
 * registration order does not matter.
 */
#include "skills/kits/Gubbin/GubbinPurpleSkill.h"

#include "engine/data/ComponentRegistry.h"
#include "skills/kits/common/KitTemplateRules.h"

KF_REGISTER_COMPONENT(GubbinPurpleSkill)

KF_REGISTER_KIT_RULE("GubbinPurpleSkill", [](const KitRuleContext& c) {
    // The hand throw's own rules.
    if (const KitRule* rule = KitTemplateRules::Find("CorvinSkill")) (*rule)(c);
})
