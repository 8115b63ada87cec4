#include "framework/ui/widgets/HoldToTriggerButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(KFramework::HoldToTriggerButton)

namespace KFramework {

void HoldToTriggerButton::Awake() { mButton.Reset(GetGameObject()->GetComponent<engine::ui::Button>()); }

void HoldToTriggerButton::OnPointerDown(engine::ui::PointerEventData&) {
    mHoldingTime = 0.0f;
    mOnHold = mButton && mButton->IsInteractable();
}

void HoldToTriggerButton::OnPointerUp(engine::ui::PointerEventData&) { mOnHold = false; }

void HoldToTriggerButton::Update() {
    if (!mOnHold || !mButton || !mButton->IsInteractable()) return;
    mHoldingTime += static_cast<float>(engine::Time::DeltaTime());
    // Summed frame times land a hair short of the rate: within 1e-6 s counts as reached.
    if (mHoldingTime + 1e-6f >= RateTime) {
        mHoldingTime -= RateTime;
        mButton->onClick.Invoke();
    }
}

} // namespace KFramework
