#pragma once
// Plushor's normal skill: a distance dash with the view stop (0.5 inside the edge), then the strike phase; its
// spawn event sets off the pooled effect (plain placement) and arms the hit clock, which casts the circle
// placed by each hit event. In the frame the clock runs out nothing more of the frame runs. Hits still due
// when the phase ends are lost. It handles no sound event; its end restores the owner's body capsule.
#include "skills/kits/common/DashStrikeKit.h"

class PlushorSkill : public DashStrikeKit {
public:
    EffectData effectBulletData;

    KF_FIELDS_DERIVED(PlushorSkill, BaseKitSkill, effectBulletData)

    void EventCheckSpawnBullet() override;
    void EventCheckPlaySound() override {}

protected:
    DashKind Dash() const override { return DashKind::ViewStop; }
    void ResetAllSetting() override;
    void FrameWork() override;
    void OnDashKitEnd() override;
};
