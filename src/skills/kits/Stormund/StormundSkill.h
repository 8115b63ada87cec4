#pragma once
// Stormund's normal skill: the boomerang skill with a box cast; the prop turns to face its way (Euler y 0 out
// and 180 back when the hero faces right, the other way round when it faces left).
#include "skills/kits/common/BoomerangSkill.h"

class StormundSkill : public BoomerangSkill {
public:
    StormundSkill() : BoomerangSkill(CastShape::Box) {}

protected:
    void OnPropHeading(engine::GameObject& prop, bool returning) override;
};
