/*
 * Converts between directions and rotations in the x-y plane, without keeping state.
 */
#include "skills/kits/common/KitTurn.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/core/Transform.h"

void KitTurn::SetRight(engine::Transform& t, const glm::vec3& v) {
    // Compared exactly: a z turn of 180 degrees would also point left but turn the prop upside
    // down. Other directions take the z turn, so (0, 1, 0) gives 90 degrees.
    if (v.x == -1.0f && v.y == 0.0f && v.z == 0.0f)
        t.SetRotation(engine::Transform::QuatFromEuler(glm::vec3(0.0f, 180.0f, 0.0f)));
    else
        t.SetRotation(engine::Transform::QuatFromEuler(glm::vec3(0.0f, 0.0f, glm::degrees(std::atan2(v.y, v.x)))));
}

float KitTurn::Angle2D(const engine::Transform& t) {
    const glm::vec3 r = t.Right();
    return glm::degrees(std::atan2(r.y, r.x));
}
