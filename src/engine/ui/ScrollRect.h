#pragma once
// A scroll view: dragging moves the content inside the viewport (the view's own rect when none is set)
// along the enabled axes. Movement is free, elastic (pulled back past the edges) or clamped to the edges;
// after a drag the content glides on with inertia. Positions are normalised 0-1 per axis: 0 is the
// left / bottom end. Inertia and the pull-back run on real time. Content smaller than the viewport does not
// scroll; it rests by its pivot.
//
// The drag handlers and OnDisable are virtual so a screen's own scroll view can add to them.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

enum class MovementType { Unrestricted, Elastic, Clamped };
KF_UI_ENUM_JSON(MovementType, "Unrestricted", "Elastic", "Clamped")

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    ScrollRect() : onValueChanged(this) {}

    Ref<RectTransform> content;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;        // seconds the pull-back takes, roughly
    bool inertia = true;
    float decelerationRate = 0.135f; // velocity kept after one second
    float scrollSensitivity = 40.0f; // canvas units per wheel step
    Ref<RectTransform> viewport;
    KF_FIELDS(ScrollRect, content, horizontal, vertical, movementType, elasticity, inertia, decelerationRate,
              scrollSensitivity, viewport)

    // Raised once per frame in which the content moved, with the normalised position.
    UIEvent<glm::vec2> onValueChanged;

    RectTransform* ViewRect() const;
    glm::vec2 Velocity() const { return mVelocity; }
    void SetVelocity(glm::vec2 v) { mVelocity = v; }
    void StopMovement() { mVelocity = {0.0f, 0.0f}; }
    bool IsDragging() const { return mDragging; }
    // Counts finished drags, so a watcher notices a drag that began and ended between two frames.
    int FinishedDrags() const { return mFinishedDrags; }

    glm::vec2 NormalizedPosition();
    float HorizontalNormalizedPosition() { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() { return NormalizedPosition().y; }
    void SetNormalizedPosition(glm::vec2 p);
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(v, 1); }

    // Moves the content (only along enabled axes).
    void SetContentAnchoredPosition(glm::vec2 position);
    // Moves the content and everything a running drag or glide remembers by the same amount, so an endless
    // list can jump back a whole loop without a visible step.
    void ShiftContent(glm::vec2 delta);

    // Bounds in the viewport's local space.
    Rect ViewBounds() const;
    Rect ContentBounds() const;

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    // How far the content must move to sit inside the edges after moving by delta.
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    void SetNormalizedAxis(float value, int axis);
    static float RubberDelta(float overStretching, float viewSize);

    glm::vec2 mVelocity{0.0f};
    bool mDragging = false;
    bool mScrolling = false;
    int mFinishedDrags = 0;
    glm::vec2 mPointerStartLocal{0.0f};
    glm::vec2 mContentStartPosition{0.0f};
    glm::vec2 mPrevPosition{0.0f};
    Rect mPrevContentBounds;
    Rect mPrevViewBounds;
    bool mHasPrev = false;
};

} // namespace engine::ui
