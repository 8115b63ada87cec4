#pragma once
// Draws placeholder sprites: the sprite's shape in its colour times the tint, cut to the fill amount, with
// its icon text on top. Fill methods and origins follow the usual image-fill conventions:
//   Horizontal: 0 left, 1 right.  Vertical: 0 bottom, 1 top.
//   Radial90: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right (the corner it turns around).
//   Radial180: 0 bottom, 1 left, 2 top, 3 right (the edge it turns around).
//   Radial360: 0 bottom, 1 right, 2 top, 3 left (where the sweep starts).
// Radial fills are approximated by wedges of at most a quarter turn.
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/PixelRect.h"
#include "engine/render/ShapeGeometry.h"
#include "engine/render/SpriteLibrary.h"

namespace engine {

class Renderer;

struct SpriteFill {
    enum class Method { None, Horizontal, Vertical, Radial90, Radial180, Radial360 };
    Method method = Method::None;
    float amount = 1.0f;
    int origin = 0;
    bool clockwise = true;
};

// Where a turned or scaled rectangle lands: the output pixel of its top-left corner and the output pixels per
// rectangle pixel along its x and y edges.
struct SpriteFrame {
    glm::vec2 origin{0.0f};
    glm::vec2 xAxis{1.0f, 0.0f};
    glm::vec2 yAxis{0.0f, 1.0f};

    glm::vec2 Map(glm::vec2 p) const { return origin + p.x * xAxis + p.y * yAxis; }
};

struct SpriteDraw {
    std::string sprite;   // placeholder name; empty draws a plain rectangle in the tint
    PixelRect rect;
    glm::vec4 tint{1.0f}; // multiplies the sprite's colour; alpha includes any group alpha
    SpriteFill fill;
    bool showIcon = true;
    bool tintIsFinal = false; // the tint is the colour to draw, already combined with the sprite's colour
    bool grayscale = false;   // the final colour is drawn as its grey tone
    // Set for a turned rectangle: `rect` is then its own space ({0, 0, width, height}) mapped through this.
    std::optional<SpriteFrame> frame;
};

class SpritePainter {
public:
    // The grey tone of a colour (luma weights), alpha kept.
    static glm::vec4 Grayscale(const glm::vec4& color);
    static void Draw(Renderer& renderer, const SpriteDraw& draw);
    // Only the shape, already coloured.
    static void DrawShape(Renderer& renderer, PlaceholderSprite::Shape shape, const PixelRect& rect,
                          const glm::vec4& color, const SpriteFill& fill = {}, const SpriteFrame* frame = nullptr);

    // Convex pieces covering the filled part of a rectangle (empty when nothing shows, one rectangle for a
    // full fill).
    static std::vector<ShapeGeometry::Polygon> FillRegion(const PixelRect& rect, const SpriteFill& fill);
    // Convex pieces of a shape. The rectangle may be in any unit; pixelsPerUnit keeps corner radii, frame
    // borders and curve detail sized for the screen.
    static std::vector<ShapeGeometry::Polygon> ShapePieces(PlaceholderSprite::Shape shape, const PixelRect& rect,
                                                           float pixelsPerUnit = 1.0f);
    // Colour of icon text that reads on this colour.
    static glm::vec4 IconColor(const glm::vec4& background);

    static float CornerRadius(const PixelRect& rect, float pixelsPerUnit = 1.0f);
    static float FrameThickness(const PixelRect& rect, float pixelsPerUnit = 1.0f);
};

} // namespace engine
