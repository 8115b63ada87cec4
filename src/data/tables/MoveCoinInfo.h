#pragma once
// Timing of one coin of the coin flight: random ranges (x = min, y = max).
#include <glm/vec2.hpp>

#include "engine/data/Reflect.h"

struct MoveCoinInfo {
    glm::vec2 randomDelaySpawn{0.0f, 0.0f};
    glm::vec2 randomSpeed{0.0f, 0.0f};

    KF_FIELDS(MoveCoinInfo, randomDelaySpawn, randomSpeed)
};
