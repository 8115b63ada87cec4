/*
 * Projects the sprite's four corners and picks one of two paths. A quad that lands upright on
 * screen goes through SpritePainter with its icon, while any other is filled as shape polygons in
 * the object's plane. Both paths use the same colour, tinted first and fogged afterwards.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/data/ComponentRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpritePainter.h"
#include "engine/render/WorldPainter.h"

namespace engine {

KF_REGISTER_COMPONENT(SpriteRenderer)

void SpriteRenderer::Draw(WorldPainter& painter) {
    const Transform& t = GetTransform();
    glm::vec2 h = size * 0.5f;
    glm::vec3 corners[4] = {t.TransformPoint({-h.x, -h.y, 0}), t.TransformPoint({h.x, -h.y, 0}),
                            t.TransformPoint({h.x, h.y, 0}), t.TransformPoint({-h.x, h.y, 0})};
    glm::vec2 px[4];
    float depth[4];
    bool inFront = true;
    // Project comes first in the condition so that it runs for every corner; the other order would
    // stop after a failure and leave later px and depth entries unset.
    for (int i = 0; i < 4; ++i) inFront = painter.Project(corners[i], px[i], depth[i]) && inFront;
    glm::vec2 lo = glm::min(glm::min(px[0], px[1]), glm::min(px[2], px[3]));
    glm::vec2 hi = glm::max(glm::max(px[0], px[1]), glm::max(px[2], px[3]));
    // Screen-aligned and fully in front: draw it like a UI sprite, icon included.
    bool aligned = inFront && std::abs(px[0].y - px[1].y) < 0.5f && std::abs(px[1].x - px[2].x) < 0.5f;
    float avgDepth = (depth[0] + depth[1] + depth[2] + depth[3]) * 0.25f;
    const PlaceholderSprite* s = sprite.empty() ? nullptr : &SpriteLibrary::I().Find(sprite);
    // One fog amount serves the whole sprite, taken at the mean corner depth.
    glm::vec4 c = painter.Fogged(s ? s->color * color : color, avgDepth, receiveFog);
    if (aligned) {
        SpriteDraw d;
        d.sprite = sprite;
        d.rect = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
        d.tint = c;
        d.tintIsFinal = true;
        d.showIcon = showIcon;
        SpritePainter::Draw(painter.GetRenderer(), d);
        return;
    }
    // Turned or in perspective: the shape alone, in the object's plane.
    PixelRect box{-h.x, -h.y, size.x, size.y};
    auto shape = s ? s->shape : PlaceholderSprite::Shape::Rect;
    // The box is in world units, so the shape needs the screen scale to size its corners and
    // borders; the larger of the two axes wins.
    float ppu = std::max(painter.PixelsPerUnit(t, {1, 0, 0}), painter.PixelsPerUnit(t, {0, 1, 0}));
    for (auto& piece : SpritePainter::ShapePieces(shape, box, ppu)) painter.FillLocalPolygon(t, piece, c, false);
}

} // namespace engine
