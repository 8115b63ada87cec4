/*
 * Hooks into the boomerang base before each throw, so the prop's depth scale is set afresh from
 * the facing at that moment.
 */
#include "skills/kits/Vanguardo/VanguardoSkill.h"

#include <cmath>

#include "engine/data/ComponentRegistry.h"
#include "fight/character/BaseCharacter.h"

KF_REGISTER_COMPONENT(VanguardoSkill)

KF_REGISTER_KIT_RULE("VanguardoSkill", [](const KitRuleContext& c) { BoomerangSkill::CheckTemplate(c, "circleCollider2D"); })

void VanguardoSkill::BeforeThrow(engine::GameObject& prop) {
    BaseCharacter* o = owner.Get();
    if (o == nullptr) return;
    engine::Transform& t = prop.GetTransform();
    glm::vec3 scale = t.LocalScale();
    // Taking the absolute value first keeps repeated throws from flipping the sign: -2 becomes 2
    // when facing right and stays -2 facing left.
    scale.z = o->isFacingRight ? std::fabs(scale.z) : -std::fabs(scale.z);
    t.SetLocalScale(scale);
}
