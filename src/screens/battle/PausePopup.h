#pragma once
// The pause popup ("Popup/PausePopup"), opened by the battle screen's pause button once the time scale is
// back at 1. While it is up the fight is frozen (time scale 0, `BattleMenu::isPause`, both fighters paused).
// Resume (and the back key) unfreezes and restarts the fight timer; help opens the help page, which opens
// this popup again when it closes; home leaves the battle for the hub, behind an interstitial once the story
// has begun. Each action plays its sound and the close transition first, and an action asked for while one
// is closing the popup is ignored.
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Button.h"
#include "framework/ui/BaseUIMenu.h"
#include "framework/ui/OpenOrHideByAnimator.h"
#include "screens/settings/GroupSettingInfo.h"

class PausePopup : public KFramework::BaseUIMenu {
public:
    KFramework::OpenOrHideByAnimator eventAnimator;
    engine::Ref<engine::ui::Button> buttonHelp;
    engine::Ref<engine::ui::Button> buttonHome;
    engine::Ref<engine::ui::Button> buttonResume;
    engine::Ref<GroupSettingInfo> groupSettingInfo;
    KF_FIELDS_DERIVED(PausePopup, KFramework::BaseUIMenu, eventAnimator, buttonHelp, buttonHome, buttonResume,
                      groupSettingInfo)

    inline static const std::string HomeMenu = "Menu/EditHeroMenu";

    void Init(const KFramework::OptionalInitParams& initParams) override;
    void UpdateUI();
    static void ChangeStatusPauseCharacter(bool status);
    void OnResume();
    void OnHelp();
    void OnHome();
    void HandleSafeChoice() override;

protected:
    void Awake() override;

private:
    bool mClosing = false;
};
