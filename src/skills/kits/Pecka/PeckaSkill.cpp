/*
 * Adds a start effect and a tilt per shot to the shared volley. LaunchShot turns the prop and
 * FlightDirection reads that rotation back, so the look and the path of a shot agree. The effect
 * is shown by its event and hidden through the volley's hooks.
 */
#include "skills/kits/Pecka/PeckaSkill.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/data/ComponentRegistry.h"
#include "fight/character/BaseCharacter.h"
#include "skills/kits/common/KitRuleChecks.h"

KF_REGISTER_COMPONENT(PeckaSkill)

KF_REGISTER_KIT_RULE("PeckaSkill", [](const KitRuleContext& c) {
    c.NeedPhases(1);
    KitRuleChecks::NeedActionsWithinList(c, 0, static_cast<int>(enumActionSkill::eventCheckSpawnBullet),
                                         "arrayProjectileData");
    KitRuleChecks::NeedPositiveInList(c, "arrayProjectileData", "moveSpeed");
})

void PeckaSkill::Awake() {
    VolleySkill::Awake();
    HideStartEffect();
}

void PeckaSkill::EventCheckSpawnEffect() {
    BaseCharacter* o = owner.Get();
    engine::GameObject* effect = effectInitSkill.propObject.Get();
    if (o == nullptr || effect == nullptr) return;
    const glm::vec3 offset = effectInitSkill.offset;
    // Only x is mirrored: offset (2, 1, 0) puts the effect 2 to the right for a facing sign of 1
    // and 2 to the left for -1, 1 higher in both cases.
    effect->GetTransform().SetPosition(o->Trans().Position() +
                                       glm::vec3(offset.x * static_cast<float>(FacingSign()), offset.y, offset.z));
    effect->SetActive(true);
}

void PeckaSkill::LaunchShot(VolleyShotData& shot) {
    // The base launch goes first, because the tilt is multiplied onto the rotation the prop has
    // after it.
    VolleySkill::LaunchShot(shot);
    engine::GameObject* prop = shot.propObject.Get();
    if (prop == nullptr) return;
    // Its local z turn: the tilt on top of the facing turn (x and y as the facing left them).
    engine::Transform& t = prop->GetTransform();
    // The cast relies on the shot coming from Shot(), which hands out elements of
    // arrayProjectileData, all PeckaSkillData.
    const float tilt = glm::radians(static_cast<const PeckaSkillData&>(shot).angleBullet);
    // Multiplied on the right, the tilt is about the prop's own z: 30 degrees raises the right
    // vector by 30, also on a prop turned 180 about y, which then points up to the left.
    t.SetLocalRotation(t.LocalRotation() * glm::angleAxis(tilt, glm::vec3(0.0f, 0.0f, 1.0f)));
}

glm::vec3 PeckaSkill::FlightDirection(const VolleyShotData& shot) const {
    const engine::GameObject* prop = shot.propObject.Get();
    // Without a prop there is no rotation to read, so the flat kit direction stands in.
    return prop ? prop->GetTransform().Right() : glm::vec3(mV2DirectionMove, 0.0f);
}

void PeckaSkill::HideStartEffect() {
    if (engine::GameObject* effect = effectInitSkill.propObject.Get()) effect->SetActive(false);
}
