#pragma once
// Convex outlines for the placeholder shapes and the clipping that turns a fill amount into geometry.
// Everything is in output pixels (y down). Every polygon here is convex, so the renderer can fan it.
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/PixelRect.h"

namespace engine {

class ShapeGeometry {
public:
    using Polygon = std::vector<glm::vec2>;

    static Polygon Rect(const PixelRect& r);
    // segments per corner; 0 picks them from the radius in pixels.
    static Polygon RoundedRect(const PixelRect& r, float radius, int segments = 0);
    static Polygon Ellipse(glm::vec2 center, glm::vec2 radii, int segments = 0);
    // A stadium: two half circles joined by straight sides, along the longer side of the rectangle.
    static Polygon Capsule(const PixelRect& r, int segments = 0);
    // The border of a rectangle as four convex strips.
    static std::vector<Polygon> FrameStrips(const PixelRect& r, float thickness);

    // Sutherland-Hodgman: the part of `subject` inside the convex `clip` (either winding).
    static Polygon ClipConvex(const Polygon& subject, const Polygon& clip);
    // The part of `subject` where dot(p - point, normal) >= 0.
    static Polygon ClipHalfPlane(const Polygon& subject, glm::vec2 point, glm::vec2 normal);

    // Segment count that keeps a curve of this radius smooth without wasting triangles.
    static int SegmentsFor(float radius);
};

} // namespace engine
