#pragma once
// Pecka's normal skill: a start effect shows in front of the hero (spawn-effect event), then a volley
// (VolleySkill) whose projectiles each fly along their own right vector, tilted at launch by their own angle.
// The start effect is hidden at the release and whenever the skill ends.
#include <vector>

#include "skills/kits/common/VolleySkill.h"

struct PeckaSkillData : VolleyShotData {
    float angleBullet = 0.0f; // degrees: the local z turn given at launch

    KF_FIELDS_DERIVED(PeckaSkillData, VolleyShotData, angleBullet)
};

class PeckaSkill : public VolleySkill {
public:
    ProjectileData effectInitSkill;
    std::vector<PeckaSkillData> arrayProjectileData;

    KF_FIELDS_DERIVED(PeckaSkill, BaseKitSkill, effectInitSkill, arrayProjectileData)

    void EventCheckSpawnEffect() override;

protected:
    int ShotCount() const override { return static_cast<int>(arrayProjectileData.size()); }
    VolleyShotData& Shot(int index) override { return arrayProjectileData[static_cast<size_t>(index)]; }
    void LaunchShot(VolleyShotData& shot) override;
    glm::vec3 FlightDirection(const VolleyShotData& shot) const override;
    void OnRelease() override { HideStartEffect(); }
    void OnVolleyEnd() override { HideStartEffect(); }
    void Awake() override;

private:
    void HideStartEffect();
};
