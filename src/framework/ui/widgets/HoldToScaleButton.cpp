/*
 * A press on an interactable button starts a hold and enlarges it; enter and exit switch between
 * the two sizes only while that hold lasts. Pointer up and disabling both end it through Release.
 */
#include "framework/ui/widgets/HoldToScaleButton.h"

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(KFramework::HoldToScaleButton)

namespace KFramework {

void HoldToScaleButton::Awake() {
    mBaseScale = GetTransform().LocalScale();
    mButton.Reset(GetGameObject()->GetComponent<engine::ui::Button>());
}

void HoldToScaleButton::OnPointerDown(engine::ui::PointerEventData&) {
    mOnHold = mButton && mButton->IsInteractable();
    // ScaleValue replaces the scale and is not a multiplier: a button resting at 0.5 goes to 1.2,
    // not 0.6.
    if (mOnHold) GetTransform().SetLocalScale(ScaleValue);
}

void HoldToScaleButton::OnPointerExit(engine::ui::PointerEventData&) {
    if (mOnHold) GetTransform().SetLocalScale(mBaseScale);
}

void HoldToScaleButton::OnPointerEnter(engine::ui::PointerEventData&) {
    if (mOnHold) GetTransform().SetLocalScale(ScaleValue);
}

void HoldToScaleButton::OnPointerUp(engine::ui::PointerEventData&) { Release(); }

// Without this, a button disabled during a press would come back still enlarged and on hold.
void HoldToScaleButton::OnDisable() { Release(); }

void HoldToScaleButton::Release() {
    mOnHold = false;
    GetTransform().SetLocalScale(mBaseScale);
}

} // namespace KFramework
