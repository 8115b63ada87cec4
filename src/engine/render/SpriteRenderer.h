#pragma once
// A placeholder sprite in the world: the named sprite's shape and icon, `size` world units around the
// object's origin, tinted by `color`. Backdrops and flat props use it; fog leaves it alone unless asked.
#include <string>

#include <glm/glm.hpp>

#include "engine/render/WorldRenderer.h"

namespace engine {

class SpriteRenderer : public WorldRenderer {
public:
    SpriteRenderer() { receiveFog = false; }

    std::string sprite;
    glm::vec2 size{1.0f, 1.0f};
    bool showIcon = true;

    KF_FIELDS_DERIVED(SpriteRenderer, WorldRenderer, sprite, size, showIcon)

    void Draw(WorldPainter& painter) override;
};

} // namespace engine
