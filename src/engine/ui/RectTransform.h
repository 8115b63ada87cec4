#pragma once
// The rectangle of a UI object, laid out in its parent's rectangle the way mainstream engines do it:
// anchors (fractions of the parent rect) give the anchor box, sizeDelta is the size beyond that box,
// anchoredPosition moves the pivot from its anchor reference point, and the pivot is the rect's own origin.
//
// Spaces:
//   local   relative to the pivot, in canvas units, y up (LocalRect)
//   canvas  the root canvas, origin at its bottom-left corner, canvas units, y up (CanvasRect)
//   screen  output pixels, origin bottom-left, y up, like engine::Screen (ScreenRect; pointer events too)
// The object's Transform mirrors the layout: its local position is the pivot's place in the parent's local
// space, and a root canvas sits at the screen centre scaled by its scale factor, so world positions of UI
// objects are screen points. Local rotation and scale of the Transform turn and scale the rect about
// its pivot. Moving the Transform directly is picked up as a new anchoredPosition at the next layout pass.
#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"
#include "engine/ui/UITypes.h"

namespace engine::ui {

class Canvas;

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    KF_FIELDS(RectTransform, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta)

    static RectTransform* Of(const GameObject* object);
    // The object's rect transform, added when missing.
    static RectTransform* Ensure(GameObject* object);

    // ---- fields (setters keep the Transform in step at once) ----
    void SetAnchorMin(glm::vec2 v) {
        anchorMin = v;
        SyncTransform();
    }
    void SetAnchorMax(glm::vec2 v) {
        anchorMax = v;
        SyncTransform();
    }
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMin = min;
        anchorMax = max;
        SyncTransform();
    }
    void SetPivot(glm::vec2 v) {
        pivot = v;
        SyncTransform();
    }
    void SetAnchoredPosition(glm::vec2 v) {
        anchoredPosition = v;
        SyncTransform();
    }
    void SetAnchoredX(float x) { SetAnchoredPosition({x, anchoredPosition.y}); }
    void SetAnchoredY(float y) { SetAnchoredPosition({anchoredPosition.x, y}); }
    void SetSizeDelta(glm::vec2 v) {
        sizeDelta = v;
        SyncTransform();
    }
    // Edges relative to the anchor box corners.
    glm::vec2 OffsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    glm::vec2 OffsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);
    // Makes the rect this size along an axis, keeping its anchors (and the pivot where it is).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetWidth(float w) { SetSizeWithCurrentAnchors(Axis::Horizontal, w); }
    void SetHeight(float h) { SetSizeWithCurrentAnchors(Axis::Vertical, h); }
    // Full size of the parent: anchors 0 to 1, offsets 0, local position 0 and scale 1.
    void Stretch();

    // ---- geometry ----
    RectTransform* ParentRect() const;
    // The root canvas above this object (or on it), or nullptr.
    Canvas* RootCanvas() const;
    // The rect relative to the pivot, in this object's own units.
    Rect LocalRect() const;
    float Width() const { return LocalRect().width; }
    float Height() const { return LocalRect().height; }
    glm::vec2 Size() const { return LocalRect().Size(); }
    // Where the pivot sits in the parent's local space when anchoredPosition is zero.
    glm::vec2 AnchorReference() const;
    // This object's local space to its parent's local space.
    glm::mat4 LocalMatrix() const;
    // This object's local space to the root canvas's local space (centre origin).
    glm::mat4 ToRootMatrix() const;

    // Corners in order bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec2, 4> CanvasCorners() const;
    std::array<glm::vec2, 4> ScreenCorners() const;
    // Bounding rectangles of those corners.
    Rect CanvasRect() const;
    Rect ScreenRect() const;
    glm::vec2 LocalToScreen(glm::vec2 local) const;
    // False when the rect is squashed to nothing (a zero scale).
    bool ScreenToLocal(glm::vec2 screen, glm::vec2& local) const;
    bool ContainsScreenPoint(glm::vec2 screen) const;

    // Root-canvas local space to screen pixels, for the canvas of this object.
    glm::vec2 RootToScreen(glm::vec2 rootLocal) const;

    // The maps behind those, for a known scale factor and screen size: a root-canvas point (origin at the
    // canvas centre) to the screen, and a screen point back through a local-to-root matrix (false when the
    // scale or the matrix squashes the rect to nothing).
    static glm::vec2 RootPointToScreen(glm::vec2 rootLocal, float scale, glm::vec2 screenSize);
    static bool ScreenPointToLocal(glm::vec2 screen, const glm::mat4& toRoot, float scale, glm::vec2 screenSize,
                                   glm::vec2& local);

    // Writes the pivot position into the Transform; first adopts a move made through the Transform.
    void SyncTransform();

    // The same for a known parent rect, so walks down the tree need not climb back up for every object.
    // Not for a root canvas (its rect is the canvas).
    Rect LocalRectIn(const Rect& parentRect) const;
    glm::vec2 AnchorReferenceIn(const Rect& parentRect) const;
    glm::mat4 LocalMatrixIn(const Rect& parentRect) const;
    void SyncTransformIn(const Rect& parentRect);

private:
    glm::vec2 mWrittenPosition{0.0f};
    glm::vec2 mWrittenAnchored{0.0f};
};

} // namespace engine::ui
