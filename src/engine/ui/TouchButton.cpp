/*
 * Ties a pointer on the screen to a named control of the touch input. A press is handed to the
 * touch controls and mPointer remembers whose it is, while held, shown and locked states are read
 * back from the input side. Update drops a pointer whose press has ended elsewhere and refreshes
 * the look. With an empty buttonName the button counts as shown but never as usable, locked or
 * held.
 */
#include "engine/ui/TouchButton.h"

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/InputManager.h"
#include "engine/input/TouchControls.h"

namespace engine::ui {

KF_REGISTER_COMPONENT(TouchButton)

void TouchButton::OnEnable() {
    if (buttonName.empty()) return;
    // Kept apart from buttonName so that OnDisable unbinds the name that was bound, even if the
    // field has changed since.
    mBoundName = buttonName;
    Input::Touch().BindButton(mBoundName);
    mBound = true;
    if (keyLabel) keyLabel->SetText(Input::Manager().Mapping().KeyLabel(buttonName));
    ApplyLook();
}

void TouchButton::OnDisable() {
    if (!mBound) return;
    // A press still held by a pointer is ended before its name is unbound.
    if (mPointer >= 0) Input::Touch().ReleaseButton(mBoundName);
    mPointer = -1;
    Input::Touch().UnbindButton(mBoundName);
    mBound = false;
}

void TouchButton::SetShown(bool shown) {
    if (buttonName.empty()) return;
    Input::Touch().SetButtonVisible(buttonName, shown);
    // Once the pointer is forgotten, its later pointer up no longer matches and does nothing.
    if (!shown) mPointer = -1;
    ApplyLook();
}

bool TouchButton::IsShown() const { return buttonName.empty() || Input::Touch().IsButtonVisible(buttonName); }

void TouchButton::SetLocked(bool locked) {
    if (buttonName.empty()) return;
    Input::Touch().SetButtonLocked(buttonName, locked);
    if (locked) mPointer = -1;
}

bool TouchButton::IsLocked() const { return !buttonName.empty() && Input::Touch().IsButtonLocked(buttonName); }

bool TouchButton::IsUsable() const { return !buttonName.empty() && Input::Touch().IsButtonUsable(buttonName); }

bool TouchButton::IsHeld() const { return !buttonName.empty() && Input::GetButton(buttonName); }

bool TouchButton::IsReleasedThisFrame() const { return !buttonName.empty() && Input::GetButtonUp(buttonName); }

void TouchButton::OnPointerDown(PointerEventData& e) {
    if (mPointer >= 0 || !IsUsable()) return;
    // The pointer is recorded only when the controls accept the press, so a refused one leaves the
    // button free for another.
    if (Input::Touch().PressButton(buttonName)) mPointer = e.pointerId;
}

void TouchButton::OnPointerUp(PointerEventData& e) {
    if (e.pointerId != mPointer) return;
    mPointer = -1;
    Input::Touch().ReleaseButton(buttonName);
}

void TouchButton::Update() {
    // The controls let go of a press when they hide or lock; the pointer then holds nothing here either.
    if (mPointer >= 0 && !Input::Touch().IsButtonHeld(buttonName)) mPointer = -1;
    ApplyLook();
}

void TouchButton::ApplyLook() {
    const bool shown = IsShown();
    if (canvasGroup) {
        // Raycasts follow the alpha, so a hidden button does not catch pointers meant for what
        // lies beneath it.
        canvasGroup->SetAlpha(shown ? 1.0f : 0.0f);
        canvasGroup->SetBlocksRaycasts(shown);
    }
    if (!targetGraphic) return;
    targetGraphic->SetEnabled(shown);
    const float shade = IsHeld() ? 0.7f : 1.0f;
    targetGraphic->SetCanvasColor(Color{shade, shade, shade, 1.0f});
}

} // namespace engine::ui
