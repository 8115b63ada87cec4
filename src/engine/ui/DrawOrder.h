#pragma once
// The UI as the renderer draws it and the pointer sees it: every enabled graphic under every active canvas,
// back to front. Canvases go by sorting order (ties in the order they are found in the scenes), then
// hierarchy order inside a canvas (a parent before its children, later siblings on top). Each item carries
// what drawing needs: screen corners, the clip of the masks above it, the final colour with the canvas
// groups' alpha, and the groups' input flags.
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Color.h"
#include "engine/ui/UITypes.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Canvas;
class Graphic;
class RectTransform;

struct UIDrawItem {
    GameObject* object = nullptr;
    RectTransform* rect = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;     // the canvas that sorts it (root or overriding nested canvas)
    Canvas* rootCanvas = nullptr;
    std::array<glm::vec2, 4> corners{}; // the graphic's draw rect in screen points (y up): bl, tl, tr, br
    Rect bounds;                        // their bounding box
    std::optional<Rect> clip;           // screen rect that masks above it leave visible
    Color color;                        // colour x canvas colour, alpha x group alpha
    GroupState group;
    float scaleFactor = 1.0f;           // screen pixels per canvas unit
    int sortingOrder = 0;
    int depth = 0;                      // index in the draw order
    glm::mat4 toRoot{1.0f};             // local space to the root canvas's local space
    Rect localRect;                     // the object's rect in its local space

    // Maps unit coordinates of the draw rect (0-1, y up) to screen pixels.
    glm::vec2 UnitToScreen(glm::vec2 unit) const;
    // Maps a point of the object's local space (pivot origin, canvas units, y up) to screen pixels, e.g. the
    // text runs of a label through Text::BoxToLocal.
    glm::vec2 LocalToScreen(glm::vec2 local) const;
    // True when a screen point hits the item's rect (not its preserved-aspect draw rect) inside its clip.
    bool Hits(glm::vec2 screen) const;
};

// The item a pointer hits: what EventSystem reports.
struct UIHit {
    GameObject* object = nullptr;
    Graphic* graphic = nullptr;
    int sortingOrder = 0;
    int depth = 0; // its index in the draw order
};

class DrawOrder {
public:
    // Runs the layout pass where one is due, then lists every item back to front.
    static std::vector<UIDrawItem> Collect();
    // The front-most item a screen point hits (an enabled raycast target whose groups block raycasts, inside
    // its clip): the last hit of Collect's list, found from the front without listing the rest.
    static std::optional<UIHit> FrontHit(glm::vec2 screen);
    static void ForEach(const std::function<void(const UIDrawItem&)>& fn);
    // The root canvases of the loaded scenes that are active and enabled, in scene order.
    static std::vector<Canvas*> RootCanvases();
};

} // namespace engine::ui
