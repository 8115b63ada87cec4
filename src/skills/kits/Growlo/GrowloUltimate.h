#pragma once
// Growlo's ultimate, a contact-dash striker (ContactDashStriker with all its parts) whose owner's body capsule
// takes expenSize from the start to the end, whatever ends it.
#include "skills/kits/common/ContactDashStriker.h"

class GrowloUltimate : public ContactDashStriker {
public:
    glm::vec2 expenSize{0.0f};

    KF_FIELDS_DERIVED(GrowloUltimate, BaseKitSkill, expenSize)

    void EventCheckPlaySound() override { SoundStep(); }

protected:
    const glm::vec2* ExpandedBodySize() const override { return &expenSize; }
};
