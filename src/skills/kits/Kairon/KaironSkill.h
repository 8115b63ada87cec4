#pragma once
// Kairon's normal skill: a volley (VolleySkill) of shots flying straight along the kit direction in frame time,
// out 5 units past a view edge; each spawn-effect event sets off the phase's next effect record at the owner
// with its fixed angles. The fighter is released at the phase end; the volley ends once no shot flies after
// the release, or when the last shot of the list is gone (earlier ones vanish with the object), or after the
// release once the opponent is knocked out.
#include <vector>

#include "skills/kits/common/VolleySkill.h"

struct KaironSkillData : VolleyShotData {};

class KaironSkill : public VolleySkill {
public:
    std::vector<KaironSkillData> arrayProjectileData;

    KF_FIELDS_DERIVED(KaironSkill, BaseKitSkill, arrayProjectileData)

    void EventCheckSpawnEffect() override;

protected:
    void FrameWork() override;
    int ShotCount() const override { return static_cast<int>(arrayProjectileData.size()); }
    VolleyShotData& Shot(int index) override { return arrayProjectileData[static_cast<size_t>(index)]; }
};
