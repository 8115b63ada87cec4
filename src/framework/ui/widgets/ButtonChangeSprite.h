#pragma once
// A two-image slide switch: the "on" and "off" backgrounds cross-fade and both knob images slide to the
// side of the state (right for on, left for off). Clicking raises onClick; the settings group decides.
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIEvent.h"
#include "framework/ui/BaseUIComp.h"

namespace KFramework {

class ButtonChangeSprite : public BaseUIComp {
public:
    engine::Ref<engine::ui::CanvasGroup> canvasBgSlideOn;
    engine::Ref<engine::ui::Image> imgSlideOn;
    engine::Ref<engine::ui::CanvasGroup> canvasBgSlideOff;
    engine::Ref<engine::ui::Image> imgSlideOff;
    float durationFade = 0.2f;
    float durationMoveSlide = 0.2f;
    KF_FIELDS(ButtonChangeSprite, canvasBgSlideOn, imgSlideOn, canvasBgSlideOff, imgSlideOff, durationFade, durationMoveSlide)

    engine::ui::UIEvent<> onClick;

    ButtonChangeSprite() : onClick(this) {}

    // Shows a state: animated (linear, real time) with canUseAnim, at once without.
    void OnTurning(bool status, bool canUseAnim);
    // The knob half of OnTurning.
    void ChangeStatusSlide(bool status, bool canUseAnim);
    void Click() { onClick.Invoke(); }

protected:
    void Awake() override;
};

} // namespace KFramework
