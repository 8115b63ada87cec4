#pragma once
// Zenithar's ultimate, a contact-dash striker with an enlarged body collider: the dash until body contact,
// then the strike phase whose hit-data events cast the circle and show an effect. After the end check the
// backdrop closes at once besides the reload and the opponent's release.
#include "skills/kits/common/ContactDashStriker.h"

class ZenitharUltimate : public ContactDashStriker {
public:
    glm::vec2 expenSize{0.0f};

    KF_FIELDS_DERIVED(ZenitharUltimate, BaseKitSkill, expenSize)

    void EventCheckPlaySound() override { SoundStep(); }

protected:
    StrikerOptions Options() const override {
        StrikerOptions options;
        options.stopRunSound = false;
        return options;
    }
    const glm::vec2* ExpandedBodySize() const override { return &expenSize; }
    void OnOwnerStopped() override;
};
