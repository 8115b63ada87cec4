/*
 * Builds convex outlines as point lists and cuts them down with half planes. The curved builders
 * use the caller's segment count or derive one from the radius. ClipConvex runs ClipHalfPlane once
 * per clip edge, feeding each result into the next cut. Nothing is shared between calls, and an
 * empty polygon means that nothing is left to fill.
 */
#include "engine/render/ShapeGeometry.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine {

int ShapeGeometry::SegmentsFor(float radius) {
    // One segment per 6 units of circumference, rounded up and held to 12..96. Radius 30 gives
    // 188.5 / 6 = 31.4, so 32 segments; radius 5 gives 6, raised to 12.
    return std::clamp(int(std::ceil(2.0f * glm::pi<float>() * std::max(radius, 0.0f) / 6.0f)), 12, 96);
}

ShapeGeometry::Polygon ShapeGeometry::Rect(const PixelRect& r) {
    return {{r.x, r.y}, {r.Right(), r.y}, {r.Right(), r.Bottom()}, {r.x, r.Bottom()}};
}

ShapeGeometry::Polygon ShapeGeometry::RoundedRect(const PixelRect& r, float radius, int segments) {
    // Half the shorter side is the limit at which neighbouring arcs meet without crossing: a
    // 100x40 rectangle asked for radius 30 gets 20.
    radius = std::min({radius, r.w * 0.5f, r.h * 0.5f});
    if (radius <= 0.0f || (segments <= 0 && radius < 0.75f)) return Rect(r);
    // Radius 12 gives 4 segments, so 5 points per corner and 20 in all.
    int seg = segments > 0 ? segments : std::clamp(int(radius / 3.0f), 2, 8);
    Polygon out;
    out.reserve(size_t(4 * (seg + 1)));
    // Corner centres clockwise from the top-left (y down), each arc a quarter turn.
    const glm::vec2 centers[4] = {{r.x + radius, r.y + radius},
                                  {r.Right() - radius, r.y + radius},
                                  {r.Right() - radius, r.Bottom() - radius},
                                  {r.x + radius, r.Bottom() - radius}};
    const float half = glm::half_pi<float>();
    for (int c = 0; c < 4; ++c) {
        // With y down, angle pi points left and 1.5 pi points up, so the first arc runs from the
        // left side to the top edge. Each later corner starts a quarter turn further on, which
        // keeps the outline in order.
        float a0 = glm::pi<float>() + half * float(c);
        for (int i = 0; i <= seg; ++i) {
            float a = a0 + half * float(i) / float(seg);
            out.push_back(centers[c] + radius * glm::vec2(std::cos(a), std::sin(a)));
        }
    }
    return out;
}

ShapeGeometry::Polygon ShapeGeometry::Ellipse(glm::vec2 center, glm::vec2 radii, int segments) {
    if (segments <= 0) segments = SegmentsFor(std::max(radii.x, radii.y));
    Polygon out;
    out.reserve(size_t(segments));
    for (int i = 0; i < segments; ++i) {
        float a = 2.0f * glm::pi<float>() * float(i) / float(segments);
        out.push_back(center + radii * glm::vec2(std::cos(a), std::sin(a)));
    }
    return out;
}

ShapeGeometry::Polygon ShapeGeometry::Capsule(const PixelRect& r, int segments) {
    bool vertical = r.h >= r.w;
    float radius = (vertical ? r.w : r.h) * 0.5f;
    if (segments <= 0) segments = std::max(6, SegmentsFor(radius) / 2);
    Polygon out;
    out.reserve(size_t(2 * (segments + 1)));
    glm::vec2 c = r.Center();
    // Distance from the middle to each arc centre. A 20x60 box has radius 10 and reach 20; a
    // square has reach 0 and becomes a circle.
    float reach = (vertical ? r.h : r.w) * 0.5f - radius;
    glm::vec2 axis = vertical ? glm::vec2(0, 1) : glm::vec2(1, 0);
    glm::vec2 ends[2] = {c - axis * reach, c + axis * reach};
    // Each end is half a turn, facing away from the other end.
    float start[2] = {vertical ? glm::pi<float>() : glm::half_pi<float>(), vertical ? 0.0f : -glm::half_pi<float>()};
    for (int e = 0; e < 2; ++e)
        for (int i = 0; i <= segments; ++i) {
            float a = start[e] + glm::pi<float>() * float(i) / float(segments);
            out.push_back(ends[e] + radius * glm::vec2(std::cos(a), std::sin(a)));
        }
    return out;
}

std::vector<ShapeGeometry::Polygon> ShapeGeometry::FrameStrips(const PixelRect& r, float t) {
    t = std::min({t, r.w * 0.5f, r.h * 0.5f});
    if (t <= 0.0f) return {};
    // The side strips fit between the top and bottom ones, so no area is covered twice and a
    // translucent border keeps an even colour at its corners.
    return {Rect({r.x, r.y, r.w, t}), Rect({r.x, r.Bottom() - t, r.w, t}), Rect({r.x, r.y + t, t, r.h - 2 * t}),
            Rect({r.Right() - t, r.y + t, t, r.h - 2 * t})};
}

ShapeGeometry::Polygon ShapeGeometry::ClipHalfPlane(const Polygon& subject, glm::vec2 point, glm::vec2 normal) {
    Polygon out;
    size_t n = subject.size();
    if (n == 0) return out;
    out.reserve(n + 2);
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2& a = subject[i];
        const glm::vec2& b = subject[(i + 1) % n];
        // Both distances are scaled by the length of the normal. Only their signs and ratio are
        // used, so the normal need not have unit length.
        float da = glm::dot(a - point, normal), db = glm::dot(b - point, normal);
        if (da >= 0.0f) out.push_back(a);
        // The edge crosses the line: da = 3 and db = -1 puts the new point 3/4 of the way from a
        // to b. The signs differ here, so the divisor is not zero.
        if ((da >= 0.0f) != (db >= 0.0f)) out.push_back(a + (b - a) * (da / (da - db)));
    }
    if (out.size() < 3) out.clear();
    return out;
}

ShapeGeometry::Polygon ShapeGeometry::ClipConvex(const Polygon& subject, const Polygon& clip) {
    if (clip.size() < 3) return {};
    // Signed area decides which side of each edge is inside.
    float area = 0.0f;
    for (size_t i = 0; i < clip.size(); ++i) {
        const glm::vec2& a = clip[i];
        const glm::vec2& b = clip[(i + 1) % clip.size()];
        area += a.x * b.y - b.x * a.y;
    }
    if (std::abs(area) < 1e-9f) return {};
    float side = area > 0.0f ? 1.0f : -1.0f;
    Polygon out = subject;
    for (size_t i = 0; i < clip.size() && !out.empty(); ++i) {
        const glm::vec2& a = clip[i];
        const glm::vec2& b = clip[(i + 1) % clip.size()];
        glm::vec2 edge = b - a;
        // For the square (0,0), (1,0), (1,1), (0,1) the sum is +2, and its first edge (1,0) gives
        // (0,1), towards the interior. The opposite winding flips both the edge's normal and
        // `side`.
        glm::vec2 inward = side * glm::vec2(-edge.y, edge.x);
        out = ClipHalfPlane(out, a, inward);
    }
    return out;
}

} // namespace engine
