#pragma once
// Ashvar's ultimate, a contact-dash striker (ContactDashStriker with all its parts: "run" stopped, the
// arrival effect, an effect after each cast, facing the same way after the dash ends it); its circle is only
// cast (disabled when the object is made). Each spawn-effect event shows the next prop of the row: all but
// the last in front of the owner (mirrored offset, z kept), the last on the opponent. The end hides the props
// where they stand.
#include <vector>

#include "skills/kits/common/ContactDashStriker.h"

class AshvarUltimate : public ContactDashStriker {
public:
    std::vector<ProjectileData> arrayProjectileData;

    KF_FIELDS_DERIVED(AshvarUltimate, BaseKitSkill, arrayProjectileData)

    void EventCheckPlaySound() override { SoundStep(); }
    void EventCheckSpawnEffect() override;

protected:
    void Awake() override;
    void OnStrikerEnd() override;
};
