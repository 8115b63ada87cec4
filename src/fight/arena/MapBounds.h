#pragma once
// An axis-aligned box: centre and size. The arena of a battle (the map's extent) is one.
#include <glm/vec3.hpp>

struct MapBounds {
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};
    glm::vec3 Min() const { return center - 0.5f * size; }
    glm::vec3 Max() const { return center + 0.5f * size; }
};
