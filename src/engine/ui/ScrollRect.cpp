/*
 * Scrolls a content rect behind a view rect by pointer drag, wheel, inertia and spring-back. Input
 * handlers move the content's anchoredPosition at once; LateUpdate then measures the drag's
 * velocity, or lets the content coast or spring back when no drag is on, and raises onValueChanged
 * if anything moved. CalculateOffset is the shared test for overscroll: it tells how far the
 * content must move to cover the view again. The bounds are compared in the view's local space,
 * with short content counted as filling the view.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine::ui {

KF_REGISTER_COMPONENT(ScrollRect)

namespace {

// Content smaller than the view counts as the view's size, growing away from its pivot.
void AdjustBounds(const Rect& view, glm::vec2 pivot, Rect& content) {
    for (int axis = 0; axis < 2; ++axis) {
        const float viewSize = view.Size()[axis];
        const float size = content.Size()[axis];
        const float excess = viewSize - size;
        // An axis where the content fills the view keeps its real bounds.
        if (excess <= 0.0f) continue;
        // Shifts the centre so the edge at the pivot stays put. With view height 400, content
        // height 100 and pivot 1, the centre drops by 150 and the top edge does not move.
        float center = content.Center()[axis] - excess * (pivot[axis] - 0.5f);
        if (axis == 0) {
            content.x = center - viewSize * 0.5f;
            content.width = viewSize;
        } else {
            content.y = center - viewSize * 0.5f;
            content.height = viewSize;
        }
    }
}

// The same damped spring mainstream engines use for smooth following.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division below finite when the smoothing time is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // A cheap approximation of exp(-x), the decay over this step.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the step reached or passed the target from either side; it then stops there with
    // zero velocity instead of swinging through.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = dt > 0.0f ? (out - target) / dt : 0.0f;
    }
    return out;
}

} // namespace

// Without a viewport, the object's own rect acts as the view.
RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return RectTransform::Of(GetGameObject());
}

Rect ScrollRect::ViewBounds() const {
    const RectTransform* v = ViewRect();
    return v ? v->LocalRect() : Rect{};
}

Rect ScrollRect::ContentBounds() const {
    const RectTransform* c = content.Get();
    const RectTransform* v = ViewRect();
    if (!c || !v) return {};
    // Going through root space lets the content sit at any depth below the view and still include
    // scale and rotation on the way.
    const glm::mat4 m = glm::inverse(v->ToRootMatrix()) * c->ToRootMatrix();
    const Rect r = c->LocalRect();
    const glm::vec2 corners[4] = {{r.XMin(), r.YMin()}, {r.XMin(), r.YMax()}, {r.XMax(), r.YMax()}, {r.XMax(), r.YMin()}};
    glm::vec2 lo{std::numeric_limits<float>::max()}, hi{std::numeric_limits<float>::lowest()};
    for (const auto& p : corners) {
        const glm::vec2 q(m * glm::vec4(p, 0.0f, 1.0f));
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    Rect bounds = Rect::MinMax(lo, hi);
    // Makes the bounds at least as large as the view, which CalculateOffset relies on: a gap can
    // then open on one side of an axis at a time.
    AdjustBounds(ViewBounds(), c->pivot, bounds);
    return bounds;
}

// Tests the content as if already moved by delta and returns the correction that closes a gap, or
// zero. With a view from -100 to 100 and content from -80 to 220, the left gap gives -20. An axis
// that doesn't scroll gets no correction.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset{0.0f};
    if (movementType == MovementType::Unrestricted || !content) return offset;
    const Rect view = ViewBounds();
    const Rect c = ContentBounds();
    glm::vec2 min = c.Min() + delta, max = c.Max() + delta;
    if (horizontal) {
        const float maxOffset = view.XMax() - max.x;
        const float minOffset = view.XMin() - min.x;
        // The small tolerance stops rounding noise from starting a correction.
        if (minOffset < -0.001f) offset.x = minOffset;
        else if (maxOffset > 0.001f) offset.x = maxOffset;
    }
    if (vertical) {
        const float maxOffset = view.YMax() - max.y;
        const float minOffset = view.YMin() - min.y;
        if (maxOffset > 0.001f) offset.y = maxOffset;
        else if (minOffset < -0.001f) offset.y = minOffset;
    }
    return offset;
}

// Gives overscroll growing resistance: the result keeps the sign of over and approaches viewSize
// without reaching it. In a view of 200, pulling 100 too far shows about 43.
float ScrollRect::RubberDelta(float over, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::fabs(over) * 0.55f / viewSize + 1.0f)) * viewSize * (over < 0.0f ? -1.0f : 1.0f);
}

void ScrollRect::SetContentAnchoredPosition(glm::vec2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    // A locked axis keeps its present position, whatever the caller asked for.
    if (!horizontal) position.x = c->anchoredPosition.x;
    if (!vertical) position.y = c->anchoredPosition.y;
    if (position != c->anchoredPosition) c->SetAnchoredPosition(position);
}

// Moves the content without the scroll state noticing a jump: the drag's start and the last
// recorded position and bounds shift along. Otherwise a running drag would snap back and
// LateUpdate would read the shift as velocity.
void ScrollRect::ShiftContent(glm::vec2 delta) {
    RectTransform* c = content.Get();
    if (!c) return;
    c->SetAnchoredPosition(c->anchoredPosition + delta);
    mContentStartPosition += delta;
    mPrevPosition += delta;
    mPrevContentBounds.x += delta.x;
    mPrevContentBounds.y += delta.y;
}

// 0 means the left or bottom edges meet, 1 the right or top ones; overscroll goes outside that
// range. With view minimum -100, content minimum -160 and 300 units hidden, the result is 60 / 300
// = 0.2.
glm::vec2 ScrollRect::NormalizedPosition() {
    const Rect view = ViewBounds();
    const Rect c = ContentBounds();
    glm::vec2 out;
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = c.Size()[axis] - view.Size()[axis];
        // With nothing to scroll there is no fraction to compute, and dividing by hidden could
        // divide by zero.
        if (hidden <= 0.001f) out[axis] = view.Min()[axis] > c.Min()[axis] ? 1.0f : 0.0f;
        else out[axis] = (view.Min()[axis] - c.Min()[axis]) / hidden;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 p) {
    SetNormalizedAxis(p.x, 0);
    SetNormalizedAxis(p.y, 1);
}

// Inverse of NormalizedPosition: value 0.2 with 300 hidden and view minimum -100 puts the content
// minimum at -160. It writes directly to the content, so it also moves an axis that user input
// can't scroll.
void ScrollRect::SetNormalizedAxis(float value, int axis) {
    RectTransform* c = content.Get();
    if (!c) return;
    const Rect view = ViewBounds();
    const Rect bounds = ContentBounds();
    const float hidden = bounds.Size()[axis] - view.Size()[axis];
    const float wantMin = view.Min()[axis] - value * hidden;
    glm::vec2 pos = c->anchoredPosition;
    pos[axis] += wantMin - bounds.Min()[axis];
    if (std::fabs(c->anchoredPosition[axis] - pos[axis]) > 0.01f) {
        c->SetAnchoredPosition(pos);
        // Leftover inertia would carry the content away from the position just set.
        mVelocity[axis] = 0.0f;
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    // Stops content still coasting from an earlier drag.
    mVelocity = {0.0f, 0.0f};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsActiveAndEnabled() || !content) return;
    RectTransform* view = ViewRect();
    // ScreenToLocal leaves its output untouched on failure, so it needs a defined start value.
    mPointerStartLocal = {0.0f, 0.0f};
    if (view) view->ScreenToLocal(e.position, mPointerStartLocal);
    mContentStartPosition = content->anchoredPosition;
    mDragging = true;
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    // Counts a drag that really began here; one cut off by OnDisable has already cleared the flag.
    if (mDragging) ++mFinishedDrags;
    mDragging = false;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!mDragging || e.button != PointerButton::Left || !IsActiveAndEnabled() || !content) return;
    RectTransform* view = ViewRect();
    glm::vec2 local;
    if (!view || !view->ScreenToLocal(e.position, local)) return;
    // Measured from the drag's start and not from the last event, so limits applied on the way
    // don't make the content lose the pointer.
    glm::vec2 position = mContentStartPosition + (local - mPointerStartLocal);
    const glm::vec2 offset = CalculateOffset(position - content->anchoredPosition);
    position += offset;
    if (movementType == MovementType::Elastic) {
        const Rect viewBounds = ViewBounds();
        // The offset has just put the content back at its limit; this lets part of the overscroll
        // through again. With offset -100 in a view of 200, the content ends about 43 beyond the
        // edge.
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, viewBounds.width);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, viewBounds.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !content) return;
    glm::vec2 delta = e.scrollDelta;
    delta.y *= -1.0f; // the wheel up shows what is above
    // A view that scrolls one way takes the stronger wheel axis, so a sideways wheel also moves a
    // vertical list: (3, -1) becomes a vertical 3.
    if (vertical && !horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0.0f;
    }
    glm::vec2 position = content->anchoredPosition + delta * scrollSensitivity;
    // Other movement types may overshoot here; for Elastic, LateUpdate springs the content back.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition);
    SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    LayoutRebuilder::Rebuild(c->GetGameObject()); // content that sizes itself is current before we measure it
    // Unscaled time keeps scrolling independent of the game's time scale.
    const float dt = static_cast<float>(Engine::I().GetTime().unscaledDeltaTime);
    glm::vec2 offset = CalculateOffset({0.0f, 0.0f});
    if (!mDragging && (offset != glm::vec2(0.0f) || mVelocity != glm::vec2(0.0f))) {
        glm::vec2 position = c->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && offset[axis] != 0.0f) {
                float speed = mVelocity[axis];
                const float smooth = mScrolling ? elasticity * 3.0f : elasticity;
                // The spring aims at the nearest allowed position and keeps its speed between
                // frames in mVelocity.
                position[axis] = SmoothDamp(c->anchoredPosition[axis], c->anchoredPosition[axis] + offset[axis], speed, smooth, dt);
                if (std::fabs(speed) < 1.0f) speed = 0.0f;
                mVelocity[axis] = speed;
            } else if (inertia) {
                // The rate is the share of speed left after one second, whatever the frame rate:
                // at 0.25, a speed of 1000 is 500 after half a second and 250 after a full one.
                mVelocity[axis] *= std::pow(decelerationRate, dt);
                if (std::fabs(mVelocity[axis]) < 1.0f) mVelocity[axis] = 0.0f;
                position[axis] += mVelocity[axis] * dt;
            } else {
                mVelocity[axis] = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition);
        SetContentAnchoredPosition(position);
    }
    // Must run before mPrevPosition is updated below, as it compares against the last recorded
    // position. Blending evens out jerky input: a frame of 0.02 seconds takes 20 percent of the
    // difference, and from 0.1 seconds on the new velocity is taken whole.
    if (mDragging && inertia && dt > 0.0f) {
        const glm::vec2 newVelocity = (c->anchoredPosition - mPrevPosition) / dt;
        mVelocity += (newVelocity - mVelocity) * std::min(1.0f, dt * 10.0f);
    }
    const Rect view = ViewBounds();
    const Rect bounds = ContentBounds();
    if (!mHasPrev || view != mPrevViewBounds || bounds != mPrevContentBounds || c->anchoredPosition != mPrevPosition) {
        // The first pass after a start or OnDisable just records the state and raises no event.
        const bool first = !mHasPrev;
        mPrevViewBounds = view;
        mPrevContentBounds = bounds;
        mPrevPosition = c->anchoredPosition;
        mHasPrev = true;
        // Raised after the state is recorded, so a handler calling ShiftContent adjusts the new
        // values and they aren't overwritten afterwards.
        if (!first) onValueChanged.Invoke(NormalizedPosition());
    }
    mScrolling = false;
}

// Drops the drag and the speed, so the list doesn't resume an old movement when enabled again.
void ScrollRect::OnDisable() {
    mDragging = false;
    mScrolling = false;
    mVelocity = {0.0f, 0.0f};
    mHasPrev = false;
}

} // namespace engine::ui
