/*
 * Works out where an image is drawn and how much of it shows. DrawRectFor shrinks the rectangle to
 * the sprite's proportions, using the size from SpriteSize, while FillPolygon separately returns
 * the visible part as points in a unit square with y up. Circular fills go through Radial, which
 * walks the square's border from a start angle and finds the end points of the sweep with
 * ExitPoint.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/SpriteLibrary.h"

namespace engine::ui {

KF_REGISTER_COMPONENT(Image)

namespace {

constexpr float kPi = 3.14159265358979f;

// Where a ray from `c` (inside or on the unit square) leaves the square.
glm::vec2 ExitPoint(glm::vec2 c, float angle) {
    const glm::vec2 d{std::cos(angle), std::sin(angle)};
    float t = 1e9f;
    for (int i = 0; i < 2; ++i) {
        // The 1e-6 limits skip an axis the ray does not move along. At 90 degrees the float cosine
        // is about -4e-8; from a centre with x = 0 it would give t = 0 and leave the point stuck
        // at the centre.
        if (d[i] > 1e-6f) t = std::min(t, (1.0f - c[i]) / d[i]);
        else if (d[i] < -1e-6f) t = std::min(t, -c[i] / d[i]);
    }
    glm::vec2 p = c + d * t;
    return glm::clamp(p, glm::vec2(0.0f), glm::vec2(1.0f));
}

// Builds the filled wedge as a fan, centre first. Angles are in degrees, counter-clockwise from
// the right. A quarter fill around (0,0), clockwise from 90 degrees at amount 0.75, sweeps 67.5:
// the start leaves at (0,1), corner (1,1) at offset 45 is kept, (1,0) at offset 90 is not, and the
// end leaves at about (1,0.41).
std::vector<glm::vec2> Radial(glm::vec2 center, float startDeg, float sweepDeg, float amount, bool clockwise) {
    const float dir = clockwise ? -1.0f : 1.0f;
    const float filled = sweepDeg * amount;
    std::vector<glm::vec2> out{center};
    const float start = startDeg * kPi / 180.0f;
    out.push_back(ExitPoint(center, start));
    // Square corners strictly inside the filled sweep, in sweep order.
    struct CornerAt {
        float offset;
        glm::vec2 p;
    };
    std::vector<CornerAt> corners;
    const glm::vec2 square[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const glm::vec2& q : square) {
        const glm::vec2 v = q - center;
        if (glm::length(v) < 1e-6f) continue;
        float a = std::atan2(v.y, v.x) * 180.0f / kPi;
        float offset = (a - startDeg) * dir;
        offset = std::fmod(offset, 360.0f);
        if (offset < 0.0f) offset += 360.0f;
        // The margins drop corners that coincide with the start or end point, which are added
        // separately.
        if (offset > 1e-4f && offset < filled - 1e-4f) corners.push_back({offset, q});
    }
    std::sort(corners.begin(), corners.end(), [](const CornerAt& a, const CornerAt& b) { return a.offset < b.offset; });
    for (const auto& c : corners) out.push_back(c.p);
    if (amount < 1.0f || sweepDeg < 360.0f) out.push_back(ExitPoint(center, (startDeg + dir * filled) * kPi / 180.0f));
    return out;
}

} // namespace

void Image::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

// A runtime sprite wins over a named one; there is no size when neither is set.
std::optional<glm::vec2> Image::SpriteSize() const {
    if (runtimeSprite) return glm::vec2(runtimeSprite->rect.z, runtimeSprite->rect.w);
    if (sprite.empty()) return std::nullopt;
    return SpriteLibrary::I().NativeSize(sprite);
}

void Image::SetNativeSize() {
    auto size = SpriteSize();
    RectTransform* rt = GetRectTransform();
    if (!size || !rt) return;
    rt->anchorMax = rt->anchorMin;
    rt->SetSizeDelta(*size);
}

Rect Image::DrawRectFor(const Rect& rect) const {
    Rect r = rect;
    if (!preserveAspect || (imageType != ImageType::Simple && imageType != ImageType::Filled)) return r;
    auto size = SpriteSize();
    const RectTransform* rt = GetRectTransform();
    if (!size || size->x <= 0.0f || size->y <= 0.0f || r.width <= 0.0f || r.height <= 0.0f || !rt) return r;
    const float spriteRatio = size->x / size->y;
    const float rectRatio = r.width / r.height;
    if (spriteRatio > rectRatio) {
        const float old = r.height;
        r.height = r.width / spriteRatio;
        // A 200 x 100 sprite in a 100 x 100 rectangle gets height 50; with pivot y 0.5 the bottom
        // edge rises by 25, so the pivot point stays put.
        r.y += (old - r.height) * rt->pivot.y;
    } else {
        const float old = r.width;
        r.width = r.height * spriteRatio;
        r.x += (old - r.width) * rt->pivot.x;
    }
    return r;
}

std::vector<glm::vec2> Image::FillPolygon() const {
    const std::vector<glm::vec2> whole{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (imageType != ImageType::Filled) return whole;
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return {};
    if (amount >= 1.0f) return whole;
    // Straight fills read 1 as the far edge and other values as the near one; radial fills clamp
    // to 0-3.
    const int origin = fillOrigin;
    switch (fillMethod) {
    case FillMethod::Horizontal:
        if (origin == 1) return {{1 - amount, 0}, {1, 0}, {1, 1}, {1 - amount, 1}};
        return {{0, 0}, {amount, 0}, {amount, 1}, {0, 1}};
    case FillMethod::Vertical:
        if (origin == 1) return {{0, 1 - amount}, {1, 1 - amount}, {1, 1}, {0, 1}};
        return {{0, 0}, {1, 0}, {1, amount}, {0, amount}};
    case FillMethod::Radial90: {
        // Centre at a corner; the quarter between its two edges.
        static const glm::vec2 centers[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        static const float lowEdge[4] = {0.0f, -90.0f, -180.0f, 90.0f}; // the quadrant spans [low, low + 90]
        const int o = std::clamp(origin, 0, 3);
        const float start = fillClockwise ? lowEdge[o] + 90.0f : lowEdge[o];
        return Radial(centers[o], start, 90.0f, amount, fillClockwise);
    }
    case FillMethod::Radial180: {
        // Centre at the middle of an edge; the half facing inwards.
        static const glm::vec2 centers[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static const float outward[4] = {-90.0f, 180.0f, 90.0f, 0.0f};
        const int o = std::clamp(origin, 0, 3);
        // For the bottom edge, clockwise starts at -180 degrees, pointing left, and passes over
        // the top to the right.
        const float start = fillClockwise ? outward[o] - 90.0f : outward[o] + 90.0f;
        return Radial(centers[o], start, 180.0f, amount, fillClockwise);
    }
    case FillMethod::Radial360:
    default: {
        static const float starts[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
        const int o = std::clamp(origin, 0, 3);
        return Radial({0.5f, 0.5f}, starts[o], 360.0f, amount, fillClockwise);
    }
    }
}

} // namespace engine::ui
