#pragma once
// A text label in world space, facing the screen: `characterSize` world units tall at the object's origin,
// anchored by `anchor` (0..1 in x and y, 0.5 centred; y up).
#include <string>

#include <glm/glm.hpp>

#include "engine/render/WorldRenderer.h"

namespace engine {

class WorldText : public WorldRenderer {
public:
    WorldText() { receiveFog = false; }

    std::string text;
    float characterSize = 0.5f;
    glm::vec2 anchor{0.5f, 0.5f};
    bool bold = false;

    KF_FIELDS_DERIVED(WorldText, WorldRenderer, text, characterSize, anchor, bold)

    void Draw(WorldPainter& painter) override;
};

} // namespace engine
