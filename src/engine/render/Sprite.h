#pragma once
// A picture cut from a run-time texture: the rectangle used (pixels, origin bottom-left), its pivot (0..1 of
// the rectangle) and how many pixels make one world unit. It keeps its texture alive.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Texture2D.h"

namespace engine {

struct Sprite {
    std::string name;
    TexturePtr texture;
    glm::vec4 rect{0.0f}; // x, y, width, height in texture pixels
    glm::vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;

    static std::shared_ptr<const Sprite> Create(TexturePtr texture, glm::vec4 rect, glm::vec2 pivot, float pixelsPerUnit);
};

using SpritePtr = std::shared_ptr<const Sprite>;

} // namespace engine
