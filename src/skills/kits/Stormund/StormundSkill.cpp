/*
 * Gives the box-cast boomerang its heading: OnPropHeading turns the prop to match the hero's
 * facing and the leg of the flight.
 */
#include "skills/kits/Stormund/StormundSkill.h"

#include "engine/data/ComponentRegistry.h"
#include "fight/character/BaseCharacter.h"

KF_REGISTER_COMPONENT(StormundSkill)

KF_REGISTER_KIT_RULE("StormundSkill", [](const KitRuleContext& c) { BoomerangSkill::CheckTemplate(c, "boxCollider2D"); })

void StormundSkill::OnPropHeading(engine::GameObject& prop, bool returning) {
    BaseCharacter* o = owner.Get();
    if (o == nullptr) return;
    // Equal flags mean flying left: facing right and returning, or facing left and going out, both
    // give 180.
    const bool turned = o->isFacingRight == returning;
    prop.GetTransform().SetEulerAngles(glm::vec3(0.0f, turned ? 180.0f : 0.0f, 0.0f));
}
