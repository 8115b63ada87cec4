#pragma once
// The black fade between the fight and the menus ("Popup/BlackPopup"). Opening it shows nothing; ShowBlackUI
// fades the image in (catching touches) and HideBlackUI fades it out, closes the popup and then acts.
// The fades run on game time.
#include <string>

#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Image.h"
#include "framework/ui/BaseUIMenu.h"

namespace KFramework {

class BlackPopup : public BaseUIMenu {
public:
    inline static const std::string Identifier = "Popup/BlackPopup";

    engine::Ref<engine::ui::Image> imgBlack;
    float duration = 0.2f;
    KF_FIELDS_DERIVED(BlackPopup, BaseUIMenu, imgBlack, duration)

    void ShowBlackUI(UIAction action);
    void HideBlackUI(UIAction action);

protected:
    void Awake() override;

private:
    void FadeTo(float alpha, UIAction done);
};

} // namespace KFramework
