#pragma once
// The ultimate of Gubbin in either colour (GubbinPurpleUltimate, GubbinYellowUltimate): a trail striker
// (TrailStriker) with the last-hit switch whose spawn-effect event shows the trail and whose move event starts
// the run, both skipped while the owner is hit or parked; the owner's items are hidden again after the end.
#include "skills/kits/common/TrailStriker.h"

class GubbinUltimate : public TrailStriker {
public:
    void EventCheckMoveBullet() override;
    void EventCheckSpawnEffect() override;

    static void Rule(const KitRuleContext& c);

protected:
    TrailOptions Trail() const override { return {false, true, true}; }
};
