#pragma once
// "Popup/RemoveAdsPopup", opened by the hub's return chain with its completion as the one parameter: the
// remove-ads pack of the shop's pack list ("removeads") with "+" and its bonus amount. Without that pack its
// texts are empty. Closing (button or back key) runs the completion.
#include <string>

#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/ui/BaseUIMenu.h"
#include "framework/ui/OpenOrHideByAnimator.h"

class RemoveAdsPopup : public KFramework::BaseUIMenu {
public:
    inline static const std::string Identifier = "Popup/RemoveAdsPopup";
    inline static const std::string PackName = "removeads";

    KFramework::OpenOrHideByAnimator eventAnimator;
    engine::Ref<engine::ui::Text> textTitle;
    engine::Ref<engine::ui::Text> textContent;
    engine::Ref<engine::ui::Text> textBonus;
    engine::Ref<engine::ui::Button> buttonClose;
    KF_FIELDS_DERIVED(RemoveAdsPopup, KFramework::BaseUIMenu, eventAnimator, textTitle, textContent, textBonus, buttonClose)

    KFramework::UIAction mAction;
    bool mHasPack = false;

    void Init(const KFramework::OptionalInitParams& initParams) override;
    void OnClose();
    void HandleSafeChoice() override;

protected:
    void Awake() override;
};
