#pragma once
// Crawlex's records: a shot of the volley (the shared volley shot) and the second projectile of the
// ultimate (a homing projectile casting its circle).
#include "engine/physics/CircleCollider2D.h"
#include "skills/kits/common/HomingProjectileData.h"
#include "skills/kits/common/VolleyShotData.h"

using CrawlexSkillData = VolleyShotData;

struct CrawlexUltimateData : HomingProjectileData {
    engine::Ref<engine::CircleCollider2D> circleCollider2D;

    KF_FIELDS_DERIVED(CrawlexUltimateData, HomingProjectileData, circleCollider2D)

protected:
    std::vector<engine::RaycastHit2D> Cast(const glm::vec2& direction, uint32_t targetMask) const override;
};
