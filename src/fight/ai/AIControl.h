#pragma once
// The computer opponent's brain, a component of the "Characters/NPC" template beside its NpcControl.
#include <cstdint>

#include "engine/core/Component.h"

class AIControl : public engine::Component {
public:
    // Raised by the damage the fighter takes (a share of its health per level record).
    bool canForceUltimateMove = false;
    bool canForceSkillMove = false;
    // The 10-second clock has allowed an ultimate.
    bool canUseUltimateMove = false;
    // The 10-second clock, seconds; -1 while stopped.
    float runingTimeCheckUseUltimate = -1.0f;
};
