#pragma once
// A flat coloured shape in its object's local x-y plane: a quad or circle of `size` around `offset`, a
// capsule along the longer side of `size`, or a line from `lineStart` to `lineEnd` of `thickness` world
// units. Fighter puppets are built from these, one per body part.
#include <string>

#include <glm/glm.hpp>

#include "engine/render/WorldRenderer.h"

namespace engine {

class ShapeRenderer : public WorldRenderer {
public:
    enum class Shape { Quad = 0, Circle = 1, Capsule = 2, Line = 3 };

    Shape shape = Shape::Quad;
    glm::vec2 size{1.0f, 1.0f};
    glm::vec2 offset{0.0f, 0.0f};
    glm::vec2 lineStart{-0.5f, 0.0f};
    glm::vec2 lineEnd{0.5f, 0.0f};
    float thickness = 0.05f;
    bool outline = false; // only the border, `thickness` wide (quad and circle)

    KF_FIELDS_DERIVED(ShapeRenderer, WorldRenderer, shape, size, offset, lineStart, lineEnd, thickness, outline)

    void Draw(WorldPainter& painter) override;
};

} // namespace engine
