/*
 * Turns a named placeholder sprite into convex polygons and a text label for the renderer. A draw
 * resolves the name to a shape and colour, builds the shape's pieces, cuts each against the filled
 * region and only then maps the result through the optional frame. Geometry therefore stays in the
 * rectangle's own space, y down, until the last step. The label follows the shape, so it lands on
 * top. Nothing is kept between calls apart from the constant radial tables.
 */
#include "engine/render/SpritePainter.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/render/Renderer.h"
#include "engine/render/TextPainter.h"

namespace engine {

namespace {

using Polygon = ShapeGeometry::Polygon;

// Angles are in degrees with y up, so 0 points right and 90 points up; FillRegion flips both pivot
// and direction to screen space.
struct RadialSetup {
    glm::vec2 pivot; // in the rectangle, 0..1, y up
    float startCw;   // degrees, y up: where a clockwise sweep begins
    float range;     // degrees the full fill covers
};

RadialSetup Radial(SpriteFill::Method m, int origin) {
    // Wraps any origin into 0..3, negatives included: -1 % 4 is -1, plus 4 gives 3. Without the
    // added 4 a negative origin would index before the table.
    origin = ((origin % 4) + 4) % 4;
    switch (m) {
    case SpriteFill::Method::Radial90: {
        // Origin 0 pivots on the bottom-left corner and sweeps from 90 (up) down to 0 (right),
        // which is exactly the quarter turn the rectangle fills.
        static const RadialSetup t[4] = {{{0, 0}, 90, 90}, {{0, 1}, 0, 90}, {{1, 1}, 270, 90}, {{1, 0}, 180, 90}};
        return t[origin];
    }
    case SpriteFill::Method::Radial180: {
        static const RadialSetup t[4] = {
            {{0.5f, 0}, 180, 180}, {{0, 0.5f}, 90, 180}, {{0.5f, 1}, 0, 180}, {{1, 0.5f}, 270, 180}};
        return t[origin];
    }
    default: {
        static const RadialSetup t[4] = {
            {{0.5f, 0.5f}, 270, 360}, {{0.5f, 0.5f}, 0, 360}, {{0.5f, 0.5f}, 90, 360}, {{0.5f, 0.5f}, 180, 360}};
        return t[origin];
    }
    }
}

} // namespace

float SpritePainter::CornerRadius(const PixelRect& r, float ppu) {
    // The floor keeps the division finite when a frame has collapsed to zero scale.
    ppu = std::max(ppu, 1e-6f);
    // The cap is 32 output pixels, divided by ppu to get rectangle units. At ppu 1 a 100x40 box
    // gets 8.8, while a 200x200 box would get 44 and is held to 32.
    return std::min(std::min(r.w, r.h) * 0.22f, 32.0f / ppu);
}

float SpritePainter::FrameThickness(const PixelRect& r, float ppu) {
    ppu = std::max(ppu, 1e-6f);
    return std::clamp(std::min(r.w, r.h) * 0.08f, 2.0f / ppu, 12.0f / ppu);
}

std::vector<Polygon> SpritePainter::ShapePieces(PlaceholderSprite::Shape shape, const PixelRect& r, float ppu) {
    switch (shape) {
    case PlaceholderSprite::Shape::Rect: return {ShapeGeometry::Rect(r)};
    case PlaceholderSprite::Shape::Rounded: {
        float radius = CornerRadius(r, ppu);
        // Corner detail follows the radius on screen: 8.8 pixels gives 2 segments, 32 gives 10,
        // which is capped at 8.
        return {ShapeGeometry::RoundedRect(r, radius, std::clamp(int(radius * ppu / 3.0f), 2, 8))};
    }
    case PlaceholderSprite::Shape::Circle:
        return {ShapeGeometry::Ellipse(r.Center(), {r.w * 0.5f, r.h * 0.5f},
                                       ShapeGeometry::SegmentsFor(std::max(r.w, r.h) * 0.5f * ppu))};
    case PlaceholderSprite::Shape::Frame: return ShapeGeometry::FrameStrips(r, FrameThickness(r, ppu));
    }
    return {};
}

std::vector<Polygon> SpritePainter::FillRegion(const PixelRect& r, const SpriteFill& fill) {
    float amount = std::clamp(fill.amount, 0.0f, 1.0f);
    // Tested before the empty check, so a full fill returns one rectangle whatever its size.
    if (fill.method == SpriteFill::Method::None || amount >= 1.0f) return {ShapeGeometry::Rect(r)};
    if (amount <= 0.0f || r.Empty()) return {};
    switch (fill.method) {
    case SpriteFill::Method::Horizontal: {
        float w = r.w * amount;
        return {ShapeGeometry::Rect({fill.origin == 1 ? r.Right() - w : r.x, r.y, w, r.h})};
    }
    case SpriteFill::Method::Vertical: {
        float h = r.h * amount;
        // Screen y grows downward, so filling from the bottom moves the top edge: height 100 at
        // amount 0.25 starts 75 below the top.
        return {ShapeGeometry::Rect({r.x, fill.origin == 1 ? r.y : r.Bottom() - h, r.w, h})};
    }
    default: break;
    }
    RadialSetup s = Radial(fill.method, fill.origin);
    // With Radial90, origin 0 and amount 0.5 the sweep is 45 degrees: clockwise covers 90 down to
    // 45, counter-clockwise 0 up to 45.
    float sweep = s.range * amount;
    // Clockwise runs down from the start angle; counter-clockwise runs up from the range's other end.
    float from = fill.clockwise ? s.startCw : s.startCw - s.range;
    float dir = fill.clockwise ? -1.0f : 1.0f;
    glm::vec2 pivot{r.x + s.pivot.x * r.w, r.Bottom() - s.pivot.y * r.h};
    // Each wedge is a triangle whose far side is a straight chord. For a quarter turn the chord
    // lies about 0.7 * reach from the pivot, 1.4 * (w + h), which is beyond the farthest corner,
    // so it cannot cut into the rectangle.
    float reach = 2.0f * (r.w + r.h);
    auto at = [&](float deg) {
        float a = glm::radians(deg);
        return pivot + reach * glm::vec2(std::cos(a), -std::sin(a)); // y down on screen
    };
    std::vector<Polygon> out;
    // A half turn in one triangle would collapse to a line, hence the split: 108 degrees becomes
    // two wedges of 54. The small epsilon stops rounding just above 90 from adding a second wedge.
    int pieces = std::max(1, int(std::ceil(sweep / 90.0f - 1e-4f)));
    for (int i = 0; i < pieces; ++i) {
        float a0 = from + dir * sweep * float(i) / float(pieces);
        float a1 = from + dir * sweep * float(i + 1) / float(pieces);
        out.push_back({pivot, at(a0), at(a1)});
    }
    return out;
}

glm::vec4 SpritePainter::IconColor(const glm::vec4& bg) {
    float lum = 0.299f * bg.r + 0.587f * bg.g + 0.114f * bg.b;
    // The alpha here is always 1; Draw replaces it with the sprite's own. Mid grey has a luminance
    // of 0.5 and so gets white text.
    return lum > 0.62f ? glm::vec4(0.08f, 0.08f, 0.1f, 1.0f) : glm::vec4(1.0f);
}

namespace {

PixelRect MappedBounds(const PixelRect& r, const SpriteFrame& f) {
    // All four corners are needed, since after a turn any of them can be the extreme one.
    glm::vec2 c[4] = {f.Map({r.x, r.y}), f.Map({r.Right(), r.y}), f.Map({r.Right(), r.Bottom()}), f.Map({r.x, r.Bottom()})};
    glm::vec2 lo = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
    glm::vec2 hi = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

} // namespace

void SpritePainter::DrawShape(Renderer& renderer, PlaceholderSprite::Shape shape, const PixelRect& rect,
                              const glm::vec4& color, const SpriteFill& fill, const SpriteFrame* frame) {
    if (rect.Empty() || color.a <= 0.0f) return;
    if (!renderer.IsVisible(frame ? MappedBounds(rect, *frame) : rect)) return;
    bool full = fill.method == SpriteFill::Method::None || fill.amount >= 1.0f;
    // The plain rectangle skips polygon building; a frame rules this out because the result may be
    // turned.
    if (full && shape == PlaceholderSprite::Shape::Rect && !frame) {
        renderer.FillRect(rect, color);
        return;
    }
    auto emit = [&](Polygon p) {
        // Clipping can leave nothing of a piece, and fewer than three points have no area.
        if (p.size() < 3) return;
        if (frame)
            for (auto& v : p) v = frame->Map(v);
        renderer.FillConvexPolygon(p, color);
    };
    // An axis length is output pixels per rectangle unit. The larger one is used so that curves
    // stay smooth along the more stretched direction.
    float ppu = frame ? std::max(glm::length(frame->xAxis), glm::length(frame->yAxis)) : 1.0f;
    std::vector<Polygon> shapePieces = ShapePieces(shape, rect, ppu);
    if (full) {
        for (auto& p : shapePieces) emit(std::move(p));
        return;
    }
    // Cutting happens before the frame is applied, so the fill edge turns with the sprite. Convex
    // cut by convex stays convex, as FillConvexPolygon needs.
    std::vector<Polygon> region = FillRegion(rect, fill);
    for (auto& piece : shapePieces)
        for (auto& cut : region) emit(ShapeGeometry::ClipConvex(piece, cut));
}

glm::vec4 SpritePainter::Grayscale(const glm::vec4& c) {
    const float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return {l, l, l, c.a};
}

void SpritePainter::Draw(Renderer& renderer, const SpriteDraw& d) {
    const SpriteFrame* frame = d.frame ? &*d.frame : nullptr;
    if (d.rect.Empty() || d.tint.a <= 0.0f) return;
    if (d.sprite.empty()) {
        DrawShape(renderer, PlaceholderSprite::Shape::Rect, d.rect, d.grayscale ? Grayscale(d.tint) : d.tint, d.fill,
                  frame);
        return;
    }
    const PlaceholderSprite& s = SpriteLibrary::I().Find(d.sprite);
    // A final tint already contains the sprite's colour, as SpriteRenderer passes it after fog;
    // multiplying again would darken it twice.
    glm::vec4 color = d.tintIsFinal ? d.tint : s.color * d.tint;
    if (d.grayscale) color = Grayscale(color);
    DrawShape(renderer, s.shape, d.rect, color, d.fill, frame);
    if (!d.showIcon || s.icon.empty() || color.a <= 0.0f) return;
    bool full = d.fill.method == SpriteFill::Method::None || d.fill.amount >= 1.0f;
    bool linear = d.fill.method == SpriteFill::Method::Horizontal || d.fill.method == SpriteFill::Method::Vertical;
    // A partial radial fill, or a partial fill of a turned sprite, has no sensible place for a label.
    if (!full && (!linear || frame)) return;
    // Labels stay upright: a turned sprite gets its icon centred on where the sprite landed.
    PixelRect iconRect = d.rect;
    if (frame) {
        glm::vec2 c = frame->Map(d.rect.Center());
        // Axis lengths give the scaled size without the rotation.
        float w = d.rect.w * glm::length(frame->xAxis), h = d.rect.h * glm::length(frame->yAxis);
        iconRect = {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
    }
    if (iconRect.h < 6.0f || iconRect.w < 6.0f || !renderer.IsVisible(iconRect)) return;

    // A frame is hollow, so its label takes the frame's colour; filled shapes get a readable contrast.
    glm::vec4 textColor = s.shape == PlaceholderSprite::Shape::Frame ? color : IconColor(color);
    textColor.a = color.a;
    TextPainter::Box box;
    // A circle narrows towards its top and bottom, so its label gets a wider side margin: a 100
    // wide circle leaves 64 for text, other shapes 88.
    float inset = s.shape == PlaceholderSprite::Shape::Circle ? 0.18f : 0.06f;
    box.rect = {iconRect.x + iconRect.w * inset, iconRect.y + iconRect.h * 0.08f, iconRect.w * (1.0f - 2 * inset),
                iconRect.h * 0.84f};
    // This is only the starting size, 16 for a height of 40; DrawInBox lowers it if the text does
    // not fit.
    box.size = std::clamp(int(iconRect.h * 0.42f), 6, 120);
    box.style = TextPainter::Bold;
    box.color = textColor;
    // The label is laid out for the whole sprite and then clipped, so it is uncovered as the fill
    // grows instead of moving. Only linear fills get here, and their region is a single rectangle.
    if (!full) {
        auto region = FillRegion(d.rect, d.fill);
        if (region.empty()) return;
        glm::vec2 lo = region[0][0], hi = region[0][0];
        for (auto& p : region[0]) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        renderer.PushClip({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
        renderer.Text().DrawInBox(s.icon, box);
        renderer.PopClip();
        return;
    }
    renderer.Text().DrawInBox(s.icon, box);
}

} // namespace engine
