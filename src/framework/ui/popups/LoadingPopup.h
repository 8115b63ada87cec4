#pragma once
// The waiting popup shown while an ad is prepared ("Popup/LoadingPopup"): four dots revealed one after the
// other, once a second, on real time, for as long as it is open. Each opening starts the dots afresh.
#include <string>

#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Text.h"
#include "framework/ui/BaseUIMenu.h"
#include "framework/ui/OpenOrHideByAnimator.h"

namespace KFramework {

class LoadingPopup : public BaseUIMenu {
public:
    inline static const std::string Identifier = "Popup/LoadingPopup";
    inline static const std::string Dots = "....";
    static constexpr float DotsSeconds = 1.0f;

    OpenOrHideByAnimator eventAnimator;
    engine::Ref<engine::ui::Text> textDots;
    KF_FIELDS_DERIVED(LoadingPopup, BaseUIMenu, eventAnimator, textDots)

    void Init(const OptionalInitParams& initParams) override;
    // Stops the dots, then closes.
    void Pop() override;

private:
    void StopDots();
};

} // namespace KFramework
