/*
 * Places a trail prop beside the owner's body bone and later puts it away. Show looks up the bone
 * through the kit, hangs the prop under that bone's parent and activates it, and Hide hands the
 * prop back to the kit. The prop's own active flag is the only state, so Shown follows any other
 * change to it.
 */
#include "skills/kits/common/GaleEffectSkillData.h"

#include "engine/core/Log.h"
#include "skills/kits/common/BaseKitSkill.h"

engine::GameObject* GaleEffectSkillData::Show(const BaseKitSkill& kit, const std::string& nameParentBody) const {
    engine::GameObject* trail = propObject.Get();
    engine::GameObject* bone = kit.FindOwnerBone(nameParentBody);
    engine::GameObject* parent = bone ? bone->Parent() : nullptr;
    // The bone is returned even when no trail is set or placed, so a non-null result does not mean
    // the trail is visible; Shown tells that.
    if (trail == nullptr) return bone;
    if (parent == nullptr) {
        engine::Log::Error("skill ", kit.Name(), ": no parent of a body bone starting with '", nameParentBody,
                           "' for the trail");
        return bone;
    }
    trail->SetParent(parent, false);
    // Set after the reparenting, since both values are relative to the new parent.
    trail->GetTransform().SetLocalPosition(localPos);
    trail->GetTransform().SetLocalEulerAngles(localEulerAngle);
    trail->SetActive(true);
    return bone;
}

void GaleEffectSkillData::Hide(BaseKitSkill& kit) const { kit.HideProp(propObject.Get(), true); }

bool GaleEffectSkillData::Shown() const {
    const engine::GameObject* trail = propObject.Get();
    return trail != nullptr && trail->ActiveSelf();
}
