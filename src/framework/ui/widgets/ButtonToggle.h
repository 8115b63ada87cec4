#pragma once
// A slider switch: a knob that moves left (off) or right (on) with colours for the knob, its track and the
// ON/OFF labels, and optionally a state text or an icon shown while off. Clicking raises OnClick; the
// owner decides the new state and calls SetState.
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"
#include "framework/ui/BaseUIComp.h"

namespace KFramework {

class ButtonToggle : public BaseUIComp {
public:
    engine::Ref<engine::ui::RectTransform> slide;
    engine::Ref<engine::ui::Image> bgSlider;
    float slideAmount = 20.0f;
    engine::Ref<engine::ui::Text> textON;
    engine::Ref<engine::ui::Text> textOFF;
    engine::ui::Color colorSliderOn;
    engine::ui::Color colorSliderOff;
    engine::ui::Color colorBgSliderOn;
    engine::ui::Color colorBgSliderOff;
    engine::ui::Color colorTextOn;
    engine::Ref<engine::GameObject> OffIcon;
    engine::Ref<engine::ui::Text> textState;
    bool IsUseTextState = false;
    bool IsUseTextAndColor = false;
    bool IsUseOffIcon = false;
    float duration = 0.2f;
    KF_FIELDS(ButtonToggle, slide, bgSlider, slideAmount, textON, textOFF, colorSliderOn, colorSliderOff, colorBgSliderOn,
              colorBgSliderOff, colorTextOn, OffIcon, textState, IsUseTextState, IsUseTextAndColor, IsUseOffIcon, duration)

    engine::ui::UIEvent<> OnClick;

    ButtonToggle() : OnClick(this) {}

    // Shows a state; smooth tweens each change over `duration` on real time.
    void SetState(bool isOn, bool smooth);
    void Click() { OnClick.Invoke(); }

protected:
    void Awake() override;
};

} // namespace KFramework
