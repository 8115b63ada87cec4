#pragma once
// Repeats a button's click while it is held: the first repeat RateTime game seconds after the press, then
// one every RateTime, at most one a frame; the button's own click on release comes on top. A paused game
// (time scale 0) repeats nothing.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"

namespace KFramework {

class HoldToTriggerButton : public engine::Component,
                            public engine::ui::IPointerDownHandler,
                            public engine::ui::IPointerUpHandler {
public:
    float RateTime = 0.15f;
    KF_FIELDS(HoldToTriggerButton, RateTime)

    engine::Ref<engine::ui::Button> mButton;
    bool mOnHold = false;
    float mHoldingTime = 0.0f;

    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;

protected:
    void Awake() override;
    void Update() override;
};

} // namespace KFramework
