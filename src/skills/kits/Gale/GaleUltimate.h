#pragma once
// Gale's ultimate, a trail striker (TrailStriker) with the last-hit switch: the trail and the run start with
// the use; the last hit lifts the backdrop and moves the opponent's body out of the fighters' layers until the
// end. Its trail is its mCurrentBullet.
#include "skills/kits/common/TrailStriker.h"

class GaleUltimate : public TrailStriker {
protected:
    TrailOptions Trail() const override { return {true, true, false}; }
    void Awake() override;
};
