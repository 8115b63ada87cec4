/*
 * Turns a pointer's offset from where it went down into the stick value kept by the touch
 * controls. Pointer down claims mPointer and the base point, drags go through MoveTo, and Release
 * is the shared way out for pointer up, disabling, hiding, locking and a stick that stops being
 * usable. Awake must record the base's rest position before a press moves it, because Release puts
 * it back there.
 */
#include "engine/ui/TouchJoystick.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"

namespace engine::ui {

KF_REGISTER_COMPONENT(TouchJoystick)

void TouchJoystick::Awake() {
    if (background) mRestPosition = background->anchoredPosition;
}

void TouchJoystick::OnEnable() {
    Input::Touch().BindJoystick();
    mBound = true;
}

void TouchJoystick::OnDisable() {
    if (!mBound) return;
    Release();
    Input::Touch().UnbindJoystick();
    mBound = false;
}

void TouchJoystick::SetShown(bool shown) {
    Input::Touch().SetJoystickVisible(shown);
    if (!shown) Release();
}

bool TouchJoystick::IsShown() const { return Input::Touch().IsJoystickVisible(); }

void TouchJoystick::SetLocked(bool locked) {
    Input::Touch().SetJoystickLocked(locked);
    if (locked) Release();
}

bool TouchJoystick::IsLocked() const { return Input::Touch().IsJoystickLocked(); }

glm::vec2 TouchJoystick::Value() const { return Input::Touch().Joystick(); }

float TouchJoystick::UnitsPerPixel() const {
    auto* rect = GetComponent<RectTransform>();
    if (rect == nullptr) return 1.0f;
    const float pixels = rect->ScreenRect().width;
    // A region 600 units wide that covers 300 pixels gives 2 units per pixel. An empty screen rect
    // falls back to 1, which avoids dividing by zero.
    return pixels > 0.0f ? rect->Width() / pixels : 1.0f;
}

void TouchJoystick::OnPointerDown(PointerEventData& e) {
    if (mPointer >= 0 || !Input::Touch().IsJoystickUsable()) return;
    mPointer = e.pointerId;
    mBaseScreen = e.position;
    if (background) {
        glm::vec2 local;
        auto* region = GetComponent<RectTransform>();
        // The converted point is in the region's space, while an anchored position counts from the
        // anchor reference, hence the subtraction.
        if (region && region->ScreenToLocal(e.position, local))
            background->SetAnchoredPosition(local - background->AnchorReferenceIn(region->LocalRect()));
    }
    // The base point is this same position, so the offset is zero and the stick starts centred.
    MoveTo(e.position);
}

void TouchJoystick::OnInitializePotentialDrag(PointerEventData& e) {
    // Every move counts: the stick has no drag threshold.
    if (e.pointerId == mPointer) e.useDragThreshold = false;
}

void TouchJoystick::OnDrag(PointerEventData& e) {
    if (e.pointerId == mPointer) MoveTo(e.position);
}

void TouchJoystick::OnPointerUp(PointerEventData& e) {
    if (e.pointerId == mPointer) Release();
}

void TouchJoystick::MoveTo(glm::vec2 screen) {
    if (!Input::Touch().IsJoystickUsable()) {
        Release();
        return;
    }
    const float r = radius > 0.0f ? radius : 1.0f;
    // With radius 120 and one unit per pixel, an offset of (180, 0) gives (1.5, 0), capped to (1,
    // 0). An offset of (60, 12) gives (0.5, 0.1), and a dead zone of 0.25 clears the y.
    glm::vec2 v = (screen - mBaseScreen) * UnitsPerPixel() / r;
    const float len = glm::length(v);
    if (len > 1.0f) v /= len;
    // Each axis is tested alone and not rescaled, so its value jumps from 0 to the dead zone's
    // edge.
    if (std::abs(v.x) < deadZone) v.x = 0.0f;
    if (std::abs(v.y) < deadZone) v.y = 0.0f;
    Input::Touch().SetJoystick(v);
}

void TouchJoystick::Release() {
    // Without a holding pointer only the picture is reset; the input side is left alone.
    const bool held = mPointer >= 0;
    mPointer = -1;
    if (held) Input::Touch().ReleaseJoystick();
    if (background) background->SetAnchoredPosition(mRestPosition);
    if (knob) knob->SetAnchoredPosition({0.0f, 0.0f});
}

void TouchJoystick::Update() {
    if (mPointer >= 0 && !Input::Touch().IsJoystickUsable()) Release();
    if (!knob) return;
    // Held: the stick's own value; free: whatever the keys or a pad give, so an arrow shows on screen.
    glm::vec2 v = mPointer >= 0 ? Input::Touch().Joystick()
                                : glm::vec2(Input::GetAxis(TouchControls::kHorizontal), Input::GetAxis(TouchControls::kVertical));
    const float len = glm::length(v);
    // Two keys together can give (1, 1), which is cut to about (0.71, 0.71) so the knob stays
    // within the radius.
    if (len > 1.0f) v /= len;
    knob->SetAnchoredPosition(v * radius);
}

} // namespace engine::ui
