#pragma once
// The settings popup ("Popup/SettingPopup"), opened from the hub: the three saved switches and the
// difficulty of the current game mode. Every change is written into the player record at once. The close
// button and the back key both play BACK, run the closing transition, close the popup and only then call
// the callback the push gave (element 0, may be absent).
#include <vector>

#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Button.h"
#include "framework/ui/BaseUIMenu.h"
#include "framework/ui/OpenOrHideByAnimator.h"
#include "screens/settings/DifficultyButton.h"
#include "screens/settings/GroupSettingInfo.h"

class SettingPopup : public KFramework::BaseUIMenu {
public:
    inline static const std::string Identifier = "Popup/SettingPopup";

    KFramework::OpenOrHideByAnimator eventAnimator;
    engine::Ref<engine::ui::Button> buttonClose;
    engine::Ref<GroupSettingInfo> groupSettingInfo;
    std::vector<engine::Ref<DifficultyButton>> difficultyButtons;
    KF_FIELDS_DERIVED(SettingPopup, KFramework::BaseUIMenu, eventAnimator, buttonClose, groupSettingInfo,
                      difficultyButtons)

    KFramework::UIAction mAction;

    void Init(const KFramework::OptionalInitParams& initParams) override;
    // Outlines the button of the current game mode's saved difficulty.
    void UpdateDifficultUI();
    void OnClose();
    void HandleSafeChoice() override { OnClose(); }

protected:
    void Awake() override;
};
