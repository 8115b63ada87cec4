#pragma once
// Vanguardo's ultimate, a carry (CarryUltimate): each start puts the bone effects back first, and a wall takes
// the prop back under the skill object.
#include "skills/kits/common/CarryUltimate.h"

class VanguardoUltimate : public CarryUltimate {
protected:
    CarryOptions Options() const override { return {true, true}; }
};
