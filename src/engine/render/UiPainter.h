#pragma once
// Draws the UI over the world: every graphic of the draw order (canvases by sorting order, then hierarchy
// order), images as placeholder sprites with their fills, raw images as the placeholder of their texture
// name, text from its laid-out rich-text runs (colours, sizes, styles), and the caret of a focused input
// field. Masks clip through the renderer's clip rectangles; canvas-group alpha is already in each colour.
namespace engine {

class Renderer;

namespace ui {
struct UIDrawItem;
}

class UiPainter {
public:
    static void DrawAll(Renderer& renderer);
    static void DrawItem(Renderer& renderer, const ui::UIDrawItem& item);
};

} // namespace engine
