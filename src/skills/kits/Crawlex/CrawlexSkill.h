#pragma once
// Crawlex's normal skill: a volley (VolleySkill) of shots flying straight along the kit direction, while the
// hero's item objects show.
#include <vector>

#include "skills/kits/Crawlex/CrawlexSkillData.h"
#include "skills/kits/common/VolleySkill.h"

class CrawlexSkill : public VolleySkill {
public:
    std::vector<CrawlexSkillData> arrayProjectileData;

    KF_FIELDS_DERIVED(CrawlexSkill, BaseKitSkill, arrayProjectileData)

protected:
    int ShotCount() const override { return static_cast<int>(arrayProjectileData.size()); }
    VolleyShotData& Shot(int index) override { return arrayProjectileData[static_cast<size_t>(index)]; }
    void OnVolleyStart() override;
    void OnVolleyEnd() override;
};
