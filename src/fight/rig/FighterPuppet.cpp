/*
 * Turns the animator's current state and clip into a pose and writes it onto the model's objects.
 * LateUpdate runs ApplyPose, which takes CurrentPose, turns the head toward any look-at target,
 * then places the hero parts, extra parts, weapon arms and finally the bones. The pose is worked
 * out afresh on each call and not stored.
 */
#include "fight/rig/FighterPuppet.h"

#include "engine/data/ComponentRegistry.h"
#include "fight/rig/SkinMapping.h"

KF_REGISTER_COMPONENT(FighterPuppet)

namespace {

// A puppet is flat (its parts stack by their renderers' sorting order), so a y rotation squashes it by the
// cosine and a negative x scale mirrors it exactly.
void Place(engine::GameObject* node, const PuppetPartPose& pose) {
    if (!node) return;
    engine::Transform& t = node->GetTransform();
    t.SetLocalPosition({pose.position, 0.0f});
    t.SetLocalEulerAngles({0.0f, 0.0f, pose.angle});
    t.SetLocalScale({pose.scale, 1.0f});
}

} // namespace

glm::vec3 FighterPuppet::RestPosition(ePartType type) {
    const PuppetPose rest = PuppetPoses::Rest();
    return {rest[type].position, 0.0f};
}

PuppetPose FighterPuppet::CurrentPose() const {
    const engine::Animator* a = animator.Get();
    if (!a || !a->HasController()) return PuppetPoses::Evaluate(ePuppetFamily::Idle, 0, 0.0f);
    int variant = 0;
    // The clip can override the state, and variants count from zero: state "combat_03" with an
    // ordinary combat clip gives Combat, variant 2.
    ePuppetFamily family = PuppetPoses::FamilyOf(a->CurrentStateName(), a->CurrentClipName(), &variant);
    PuppetPose pose = PuppetPoses::Evaluate(family, variant, a->NormalizedTime());
    if (a->IsInTransition()) {
        int nextVariant = 0;
        ePuppetFamily next = PuppetPoses::FamilyOf(a->NextStateName(), a->NextClipName(), &nextVariant);
        // At progress 0.25, a hand going from x 0.30 to 0.70 is placed at 0.40.
        pose = PuppetPoses::Blend(pose, PuppetPoses::Evaluate(next, nextVariant, a->NextNormalizedTime()),
                                  a->TransitionProgress());
    }
    return pose;
}

void FighterPuppet::ApplyPose() {
    PuppetPose pose = CurrentPose();
    if (engine::GameObject* target = lookAtTarget.Get(); target && lookAtWeight > 0.0f) {
        // Poses are in model space, so the world target is converted before it is compared with
        // the head.
        const glm::vec3 local = GetTransform().InverseTransformPoint(target->GetTransform().Position());
        PuppetPoses::LookAt(pose, {local.x, local.y}, lookAtWeight);
    }
    if (SkinMapping* rig = skinMapping.Get()) {
        for (const CharacterMappingName& entry : rig->characters)
            for (int s = 0; s < PartSlotCount; ++s) {
                engine::GameObject* part = entry.Part(static_cast<ePartType>(s));
                // Hidden parts keep their old transform, so one shown after this pass needs
                // another ApplyPose to catch up.
                if (part && part->ActiveInHierarchy()) Place(part, pose.parts[static_cast<size_t>(s)]);
            }
        for (const PuppetExtraPart& extra : extraParts) {
            engine::GameObject* part = extra.part.Get();
            const int s = static_cast<int>(extra.slot);
            if (part && part->ActiveInHierarchy() && s >= 0 && s < PartSlotCount) Place(part, pose.parts[static_cast<size_t>(s)]);
        }
        // A weapon arm is carried by its hand.
        Place(rig->objWeaponARM_R.Get(), pose[ePartType::R_Hand]);
        Place(rig->objWeaponARM_L.Get(), pose[ePartType::L_Hand]);
    }
    // Bones may be nested (the hands under the hips): they are placed by world position.
    const engine::Transform& root = GetTransform();
    // Body comes first: moving the hips drags nested bones along, and their own later placement
    // corrects that.
    for (size_t s = 0; s < bones.size() && s < static_cast<size_t>(PartSlotCount); ++s)
        if (engine::GameObject* bone = bones[s].Get())
            bone->GetTransform().SetPosition(root.TransformPoint({pose.parts[s].position, 0.0f}));
}

void FighterPuppet::LateUpdate() { ApplyPose(); }
