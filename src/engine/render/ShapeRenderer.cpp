#include "engine/render/ShapeRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/data/ComponentRegistry.h"
#include "engine/render/WorldPainter.h"

namespace engine {

KF_REGISTER_COMPONENT(ShapeRenderer)

void ShapeRenderer::Draw(WorldPainter& painter) {
    const Transform& t = GetTransform();
    float ppu = std::max(painter.PixelsPerUnit(t, {1, 0, 0}), painter.PixelsPerUnit(t, {0, 1, 0}));
    PixelRect box{offset.x - size.x * 0.5f, offset.y - size.y * 0.5f, size.x, size.y};
    switch (shape) {
    case Shape::Quad:
        if (outline) {
            for (auto& strip : ShapeGeometry::FrameStrips(box, thickness)) painter.FillLocalPolygon(t, strip, color, receiveFog);
        } else {
            painter.FillLocalPolygon(t, ShapeGeometry::Rect(box), color, receiveFog);
        }
        break;
    case Shape::Circle: {
        int segments = ShapeGeometry::SegmentsFor(std::max(size.x, size.y) * 0.5f * ppu);
        auto ring = ShapeGeometry::Ellipse(offset, size * 0.5f, segments);
        if (!outline) {
            painter.FillLocalPolygon(t, ring, color, receiveFog);
            break;
        }
        // A ring is not convex: draw it as quads between the outer and inner outlines.
        auto inner = ShapeGeometry::Ellipse(offset, glm::max(size * 0.5f - thickness, glm::vec2(0.0f)), segments);
        for (size_t i = 0; i < ring.size(); ++i) {
            size_t j = (i + 1) % ring.size();
            painter.FillLocalPolygon(t, {ring[i], ring[j], inner[j], inner[i]}, color, receiveFog);
        }
        break;
    }
    case Shape::Capsule: {
        float radius = std::min(size.x, size.y) * 0.5f;
        int segments = std::max(6, ShapeGeometry::SegmentsFor(radius * ppu) / 2);
        painter.FillLocalPolygon(t, ShapeGeometry::Capsule(box, segments), color, receiveFog);
        break;
    }
    case Shape::Line: {
        glm::vec2 d = lineEnd - lineStart;
        float len = glm::length(d);
        if (len < 1e-6f) break;
        glm::vec2 n = glm::vec2(-d.y, d.x) / len * (std::max(thickness, 0.0f) * 0.5f);
        painter.FillLocalPolygon(t, {lineStart + n, lineEnd + n, lineEnd - n, lineStart - n}, color, receiveFog);
        break;
    }
    }
}

} // namespace engine
