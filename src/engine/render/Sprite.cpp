/*
 * Builds a shared, read-only sprite from a texture and a rectangle in it.
 */
#include "engine/render/Sprite.h"

namespace engine {

std::shared_ptr<const Sprite> Sprite::Create(TexturePtr texture, glm::vec4 rect, glm::vec2 pivot, float pixelsPerUnit) {
    auto sprite = std::make_shared<Sprite>();
    // Must come before the move below, which gives `texture` away.
    sprite->name = texture ? texture->name : std::string();
    sprite->texture = std::move(texture);
    sprite->rect = rect;
    sprite->pivot = pivot;
    sprite->pixelsPerUnit = pixelsPerUnit;
    return sprite;
}

} // namespace engine
