#pragma once
// Poses a fighter model's shown parts every frame from its animator: the current state's pose, blended
// toward the state being faded to, by slot family (PuppetPoses). The parts are those of the model's
// SkinMapping (and the weapon arms with the hands), flat, stacked by their renderers' sorting order; the effect
// bones ("Character1_Hips" and its children)
// follow the body, head, hands and feet so effects spawned on them move with the puppet.
//
// The head can turn toward a look-at target by a weight (the big boss watches the player).
#include <array>

#include <glm/glm.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "fight/rig/PuppetPose.h"

class SkinMapping;

// A part the rig's hero entries do not list (a hero's extra part), posed with its slot.
struct PuppetExtraPart {
    engine::Ref<engine::GameObject> part;
    ePartType slot = ePartType::Body;
    KF_FIELDS(PuppetExtraPart, part, slot)
};

class FighterPuppet : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<SkinMapping> skinMapping;
    // Bones by ePartType: "Character1_Hips", "Character1_Head", "Character1_RightHand", ... (any may be null).
    std::vector<engine::Ref<engine::GameObject>> bones;
    std::vector<PuppetExtraPart> extraParts;
    engine::Ref<engine::GameObject> lookAtTarget;
    float lookAtWeight = 0.0f;

    KF_FIELDS(FighterPuppet, animator, skinMapping, bones, extraParts, lookAtTarget, lookAtWeight)

    void SetLookAt(engine::GameObject* target, float weight) {
        lookAtTarget.Reset(target);
        lookAtWeight = weight;
    }

    // The pose the animator asks for now (the state, blended toward the one being faded to).
    PuppetPose CurrentPose() const;
    // Poses the parts now (LateUpdate does it every frame; captures call it before they render).
    void ApplyPose();

    // Where a slot's part rests on the model (position of its object at the rest pose).
    static glm::vec3 RestPosition(ePartType type);

protected:
    void LateUpdate() override;
};
