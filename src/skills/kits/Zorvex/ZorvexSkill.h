#pragma once
// Zorvex's normal skill: a distance dash with the wall stop, then the strike phase; each hit-data event with a
// hit event left places the box (its own size), shows the prop, starts a 1.5 s end wait and casts. The first
// wait to finish ends the kit (the others stop with it).
#include "skills/kits/common/DashStrikeKit.h"

class ZorvexSkill : public DashStrikeKit {
public:
    static constexpr float kEndAfterHit = 1.5f;

    void EventCheckHitData() override;

protected:
    void OnDashKitEnd() override { HideProp(mCurrentBullet.Get(), true); }
};
