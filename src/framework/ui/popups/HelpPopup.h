#pragma once
// The help page opened from the pause popup ("Popup/HelpPopup"). Its back button plays the closing
// transition, opens the screen it came from (the pause popup unless a push named another) and closes.
// The back key does nothing here.
#include <string>

#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Button.h"
#include "framework/ui/BaseUIMenu.h"
#include "framework/ui/OpenOrHideByAnimator.h"

namespace KFramework {

class HelpPopup : public BaseUIMenu {
public:
    inline static const std::string Identifier = "Popup/HelpPopup";
    inline static const std::string DefaultBackMenu = "Popup/PausePopup";

    OpenOrHideByAnimator eventAnimator;
    engine::Ref<engine::ui::Button> buttonBack;
    KF_FIELDS_DERIVED(HelpPopup, BaseUIMenu, eventAnimator, buttonBack)

    std::string mNameBackMenu;

    void Init(const OptionalInitParams& initParams) override;
    void OnBack();

protected:
    void Awake() override;
};

} // namespace KFramework
