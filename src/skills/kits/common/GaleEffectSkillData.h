#pragma once
// A trail prop placed by the owner's body (Gubbin's ultimates, Gale's kit): shown as a child of the parent of
// the owner's body bone at its local position and angles, put back under the skill object and hidden at
// contact or at the end.
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"

class BaseKitSkill;

struct GaleEffectSkillData {
    engine::Ref<engine::GameObject> propObject;
    glm::vec3 localPos{0.0f};        // under the parent of the body bone
    glm::vec3 localEulerAngle{0.0f}; // degrees, there

    KF_FIELDS(GaleEffectSkillData, propObject, localPos, localEulerAngle)

    // Shown under the parent of the owner's body bone (its first bone starting with `nameParentBody`); the
    // trail stays hidden when the owner has no such bone or the bone has no parent (logged). The bone found.
    engine::GameObject* Show(const BaseKitSkill& kit, const std::string& nameParentBody) const;
    // Back under the skill object, hidden.
    void Hide(BaseKitSkill& kit) const;
    bool Shown() const;
};
