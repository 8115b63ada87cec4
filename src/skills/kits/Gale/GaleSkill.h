#pragma once
// Gale's normal skill, a trail striker (TrailStriker): the trail and the run start with the use; on contact the
// strike prop shows in front of the hero (only then) and the strike phase casts the circle. Its "run" sound is
// not stopped.
#include "skills/kits/common/TrailStriker.h"

class GaleSkill : public TrailStriker {
protected:
    void OnArrived() override;
    void OnStrikerEnd() override;
};
