#pragma once
// Talvok's ultimate projectile: a homing projectile that casts its box (at the box's centre, size and turn)
// and lives for durationDeSpawn seconds after its launch.
#include "engine/physics/BoxCollider2D.h"
#include "skills/kits/common/HomingProjectileData.h"

struct TalvokUltimateData : HomingProjectileData {
    engine::Ref<engine::BoxCollider2D> boxCollider2D;
    float durationDeSpawn = 0.0f; // seconds of game time after the launch

    KF_FIELDS_DERIVED(TalvokUltimateData, HomingProjectileData, boxCollider2D, durationDeSpawn)

protected:
    std::vector<engine::RaycastHit2D> Cast(const glm::vec2& direction, uint32_t targetMask) const override;
};
