#pragma once
// Vanguardo's normal skill: the boomerang skill with a circle cast; at the throw the prop's local scale z is
// signed by the facing.
#include "skills/kits/common/BoomerangSkill.h"

class VanguardoSkill : public BoomerangSkill {
public:
    VanguardoSkill() : BoomerangSkill(CastShape::Circle) {}

protected:
    void BeforeThrow(engine::GameObject& prop) override;
};
