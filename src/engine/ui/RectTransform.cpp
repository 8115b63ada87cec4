/*
 * Works out where a UI rectangle lies and converts points between its own space, the root canvas
 * and the screen. Rects and matrices are derived on every call by climbing the parents up to the
 * root canvas, so a change in a parent shows at once. The variants ending in "In" take one such
 * step from a parent rect the caller already has. Points go to the screen through ToRootMatrix and
 * then RootPointToScreen, and ScreenPointToLocal undoes both. Layout edits end in SyncTransform,
 * which mirrors the pivot into the Transform and remembers what it wrote.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIContext.h"

namespace engine::ui {

KF_REGISTER_COMPONENT(RectTransform)

namespace {
bool IsRootCanvasObject(const GameObject* o) {
    const Canvas* c = o ? o->GetComponent<Canvas>() : nullptr;
    return c && c->IsRootCanvas();
}
} // namespace

RectTransform* RectTransform::Of(const GameObject* object) { return object ? object->GetComponent<RectTransform>() : nullptr; }

RectTransform* RectTransform::Ensure(GameObject* object) {
    if (!object) return nullptr;
    if (auto* rt = object->GetComponent<RectTransform>()) return rt;
    return object->AddComponent<RectTransform>();
}

// Moves the lower-left edges and leaves the upper-right ones where they are, which takes both a
// size and a position change. With pivot 0.5, size 100 and position 0, going from -50 to -30 gives
// size 80 and position 10, so OffsetMax stays 50.
void RectTransform::SetOffsetMin(glm::vec2 v) {
    const glm::vec2 offset = v - OffsetMin();
    sizeDelta -= offset;
    anchoredPosition += offset * (glm::vec2(1.0f) - pivot);
    SyncTransform();
}

// Mirror of SetOffsetMin: the position moves by the pivot's share of the growth, which keeps
// OffsetMin unchanged.
void RectTransform::SetOffsetMax(glm::vec2 v) {
    const glm::vec2 offset = v - OffsetMax();
    sizeDelta += offset;
    anchoredPosition += offset * pivot;
    SyncTransform();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    const RectTransform* parent = ParentRect();
    const float parentSize = parent ? parent->LocalRect().Size()[i] : 0.0f;
    // The anchors already supply part of the size, so sizeDelta gets the rest: for size 300 in a
    // parent 400 wide with anchors 0 to 1 it becomes -100. Without a parent rect it is the whole
    // size.
    sizeDelta[i] = size - parentSize * (anchorMax[i] - anchorMin[i]);
    SyncTransform();
}

void RectTransform::Stretch() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    sizeDelta = {0.0f, 0.0f};
    anchoredPosition = {0.0f, 0.0f};
    if (GetGameObject()) {
        Transform& t = GetTransform();
        t.SetLocalScale(glm::vec3(1.0f));
        const glm::vec3 p = t.LocalPosition();
        // SyncTransform carries the old z over, so depth has to be cleared here.
        if (p.z != 0.0f) t.SetLocalPosition({p.x, p.y, 0.0f});
    }
    SyncTransform();
}

RectTransform* RectTransform::ParentRect() const {
    const GameObject* o = GetGameObject();
    return o ? Of(o->Parent()) : nullptr;
}

// Climbs to the top without stopping at the first hit, so with nested canvases the outermost one
// wins.
Canvas* RectTransform::RootCanvas() const {
    Canvas* found = nullptr;
    for (const GameObject* o = GetGameObject(); o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>()) found = c;
    return found;
}

namespace {
Rect ParentRectOf(const RectTransform* rt) {
    const RectTransform* parent = rt->ParentRect();
    return parent ? parent->LocalRect() : Rect{};
}
} // namespace

// Except on a root canvas, this recurses through each parent's LocalRect, so its cost grows with
// depth. A root canvas ignores its anchors and pivot: a canvas of 800 by 600 runs from -400, -300
// to 400, 300.
Rect RectTransform::LocalRect() const {
    if (IsRootCanvasObject(GetGameObject())) {
        const glm::vec2 size = GetGameObject()->GetComponent<Canvas>()->CanvasSize();
        return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    }
    return LocalRectIn(ParentRectOf(this));
}

// The pivot is the origin, so the lower-left corner lies at minus pivot times size. Parent width
// 400, anchors 0 to 1, sizeDelta -40 and pivot 0.5 give a width of 360 starting at -180.
Rect RectTransform::LocalRectIn(const Rect& parentRect) const {
    const glm::vec2 size = (anchorMax - anchorMin) * parentRect.Size() + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::AnchorReference() const { return AnchorReferenceIn(ParentRectOf(this)); }

// Picks the point inside the anchor box at the pivot's fraction. In a parent from -200 to 200 with
// anchors 0.25 and 0.75 the box is -100 to 100, so pivot 0 gives -100 and pivot 0.5 gives 0. When
// both anchors coincide the pivot has no effect.
glm::vec2 RectTransform::AnchorReferenceIn(const Rect& p) const {
    const glm::vec2 min = p.Min() + anchorMin * p.Size();
    const glm::vec2 max = p.Min() + anchorMax * p.Size();
    return min + (max - min) * pivot;
}

glm::mat4 RectTransform::LocalMatrix() const {
    if (IsRootCanvasObject(GetGameObject())) return glm::mat4(1.0f);
    return LocalMatrixIn(ParentRectOf(this));
}

glm::mat4 RectTransform::LocalMatrixIn(const Rect& parentRect) const {
    // The position comes from the layout fields and not from the Transform, so the matrix is right
    // even before a sync. Scale applies first, then rotation, then the move, which makes both act
    // about the pivot.
    const glm::vec2 position = AnchorReferenceIn(parentRect) + anchoredPosition;
    glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(position, 0.0f));
    if (const GameObject* o = GetGameObject()) {
        const Transform& t = o->GetTransform();
        m = m * glm::mat4_cast(t.LocalRotation());
        m = glm::scale(m, t.LocalScale());
    }
    return m;
}

glm::mat4 RectTransform::ToRootMatrix() const {
    // The climb stops here with identity because the canvas scale and screen centre are applied
    // separately, in RootPointToScreen; using the canvas Transform as well would count them twice.
    if (IsRootCanvasObject(GetGameObject())) return glm::mat4(1.0f);
    const RectTransform* parent = ParentRect();
    return parent ? parent->ToRootMatrix() * LocalMatrix() : LocalMatrix();
}

// Root space has its origin at the screen centre: on a 1920 by 1080 screen at scale 2, the point
// (100, 0) lands on (1160, 540).
glm::vec2 RectTransform::RootPointToScreen(glm::vec2 p, float s, glm::vec2 screen) {
    return {screen.x * 0.5f + p.x * s, screen.y * 0.5f + p.y * s};
}

// Undoes RootPointToScreen, then inverts the matrix. On false, local is left unwritten, so callers
// must check the result or preset it.
bool RectTransform::ScreenPointToLocal(glm::vec2 screen, const glm::mat4& m, float s, glm::vec2 size, glm::vec2& local) {
    if (s <= 0.0f) return false;
    const glm::vec2 root{(screen.x - size.x * 0.5f) / s, (screen.y - size.y * 0.5f) / s};
    // Only the plane matters: the 2D part of the affine map.
    const float a = m[0][0], b = m[0][1], c = m[1][0], d = m[1][1];
    // A determinant near zero means the rect has collapsed to a line or point and no single local
    // point matches.
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return false;
    const glm::vec2 p = root - glm::vec2(m[3][0], m[3][1]);
    local = {(d * p.x - c * p.y) / det, (-b * p.x + a * p.y) / det};
    return true;
}

glm::vec2 RectTransform::RootToScreen(glm::vec2 p) const {
    const Canvas* canvas = RootCanvas();
    return RootPointToScreen(p, canvas ? canvas->ScaleFactor() : 1.0f, UIContext::ScreenSize());
}

std::array<glm::vec2, 4> RectTransform::CanvasCorners() const {
    const Rect r = LocalRect();
    const glm::mat4 m = ToRootMatrix();
    const Canvas* canvas = RootCanvas();
    // Moves the origin from the canvas centre to its bottom-left corner.
    const glm::vec2 half = canvas ? canvas->CanvasSize() * 0.5f : glm::vec2(0.0f);
    const glm::vec2 local[4] = {{r.XMin(), r.YMin()}, {r.XMin(), r.YMax()}, {r.XMax(), r.YMax()}, {r.XMax(), r.YMin()}};
    std::array<glm::vec2, 4> out;
    for (int i = 0; i < 4; ++i) out[i] = glm::vec2(m * glm::vec4(local[i], 0.0f, 1.0f)) + half;
    return out;
}

std::array<glm::vec2, 4> RectTransform::ScreenCorners() const {
    const Rect r = LocalRect();
    const glm::mat4 m = ToRootMatrix();
    const glm::vec2 local[4] = {{r.XMin(), r.YMin()}, {r.XMin(), r.YMax()}, {r.XMax(), r.YMax()}, {r.XMax(), r.YMin()}};
    std::array<glm::vec2, 4> out;
    for (int i = 0; i < 4; ++i) out[i] = RootToScreen(glm::vec2(m * glm::vec4(local[i], 0.0f, 1.0f)));
    return out;
}

namespace {
// The result is axis-aligned, so a turned rect gets a larger box: a square of side 100 turned by
// 45 degrees yields about 141.
Rect Bounds(const std::array<glm::vec2, 4>& c) {
    glm::vec2 min = c[0], max = c[0];
    for (const auto& p : c) min = glm::min(min, p), max = glm::max(max, p);
    return Rect::MinMax(min, max);
}
} // namespace

Rect RectTransform::CanvasRect() const { return Bounds(CanvasCorners()); }
Rect RectTransform::ScreenRect() const { return Bounds(ScreenCorners()); }

glm::vec2 RectTransform::LocalToScreen(glm::vec2 local) const {
    return RootToScreen(glm::vec2(ToRootMatrix() * glm::vec4(local, 0.0f, 1.0f)));
}

bool RectTransform::ScreenToLocal(glm::vec2 screen, glm::vec2& local) const {
    const Canvas* canvas = RootCanvas();
    return ScreenPointToLocal(screen, ToRootMatrix(), canvas ? canvas->ScaleFactor() : 1.0f, UIContext::ScreenSize(), local);
}

// Tests in local space, so a turned rect is hit exactly and not by its larger ScreenRect. A rect
// that can't be mapped back contains nothing.
bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    glm::vec2 local;
    return ScreenToLocal(screen, local) && LocalRect().Contains(local);
}

void RectTransform::SyncTransform() {
    GameObject* o = GetGameObject();
    if (!o) return;
    Transform& t = o->GetTransform();
    if (IsRootCanvasObject(o)) {
        const Canvas* canvas = o->GetComponent<Canvas>();
        const glm::vec2 screen = UIContext::ScreenSize();
        const float s = canvas->ScaleFactor();
        const glm::vec3 want{screen.x * 0.5f, screen.y * 0.5f, 0.0f};
        if (t.Position() != want) t.SetPosition(want);
        if (t.LocalScale() != glm::vec3(s)) t.SetLocalScale(glm::vec3(s));
        return;
    }
    SyncTransformIn(ParentRectOf(this));
}

void RectTransform::SyncTransformIn(const Rect& parentRect) {
    GameObject* o = GetGameObject();
    if (!o) return;
    if (IsRootCanvasObject(o)) {
        // SyncTransform handles a root canvas itself and returns before calling back here, so this
        // can't loop.
        SyncTransform();
        return;
    }
    Transform& t = o->GetTransform();
    const glm::vec3 lp = t.LocalPosition();
    const glm::vec2 current{lp.x, lp.y};
    const glm::vec2 reference = AnchorReferenceIn(parentRect);
    // A Transform that differs from the last written position while anchoredPosition is unchanged
    // was moved from outside, so that move is adopted. With reference 0 and 10 written, a
    // Transform found at 25 makes anchoredPosition 25. If both changed, the field wins; if just
    // the parent's rect changed, anchoredPosition stays and the object follows its anchors.
    if (current != mWrittenPosition && anchoredPosition == mWrittenAnchored) anchoredPosition = current - reference;
    const glm::vec2 want = reference + anchoredPosition;
    if (want != current) t.SetLocalPosition({want.x, want.y, lp.z});
    // Both values must be stored together after each sync, or the next pass would take this write
    // for an outside move.
    mWrittenPosition = want;
    mWrittenAnchored = anchoredPosition;
}

} // namespace engine::ui
