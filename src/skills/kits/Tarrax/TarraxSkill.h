#pragma once
// Tarrax's normal skill: a distance dash with the wall stop up to the opponent, then the strike phase whose
// hit-data events cast the shaped box (the event's rotation and size) and whose spawn-effect event shows the
// prop in front of the hero until the end.
#include "skills/kits/common/DashStrikeKit.h"

class TarraxSkill : public DashStrikeKit {
public:
    void EventCheckHitData() override;
    void EventCheckSpawnEffect() override;

protected:
    void OnDashKitEnd() override { HideProp(mCurrentBullet.Get(), true); }
};
