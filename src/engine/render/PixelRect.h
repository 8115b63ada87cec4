#pragma once
// A rectangle in output pixels, origin at the top-left corner, y down (the renderer's own space).
#include <algorithm>

#include <glm/glm.hpp>

namespace engine {

struct PixelRect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    float Right() const { return x + w; }
    float Bottom() const { return y + h; }
    glm::vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    bool Empty() const { return w <= 0.0f || h <= 0.0f; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }

    PixelRect Intersect(const PixelRect& o) const {
        float l = std::max(x, o.x), t = std::max(y, o.y);
        float r = std::min(Right(), o.Right()), b = std::min(Bottom(), o.Bottom());
        return {l, t, std::max(0.0f, r - l), std::max(0.0f, b - t)};
    }
    bool Overlaps(const PixelRect& o) const { return !Intersect(o).Empty(); }
};

} // namespace engine
