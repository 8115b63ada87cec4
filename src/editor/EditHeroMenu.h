#pragma once
// The hub ("Menu/EditHeroMenu"), the first menu after start-up and the screen a battle returns to. For now
// it shows the game's title and its buttons; settings opens "Popup/SettingPopup", FIGHT is shown but not
// yet playable. The operations start-up calls on it (the first-run big-boss battle and its preload) are
// declared here and do nothing yet, each saying so in the log.
//
// Under the launch screen its Init leaves the show transition to the launch screen's hand-over; otherwise
// its Init plays the show transition itself.
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Button.h"
#include "framework/ui/BaseUIMenu.h"
#include "framework/ui/OpenOrHideByAnimator.h"

class EditHeroMenu : public KFramework::BaseUIMenu {
public:
    inline static const std::string Identifier = "Menu/EditHeroMenu";

    KFramework::OpenOrHideByAnimator eventAnimMenu;
    engine::Ref<engine::ui::Button> buttonFight;
    engine::Ref<engine::ui::Button> buttonSetting;
    // Shown only in a --debug run: opens the testing panel.
    engine::Ref<engine::ui::Button> buttonDebug;
    KF_FIELDS_DERIVED(EditHeroMenu, BaseUIMenu, eventAnimMenu, buttonFight, buttonSetting, buttonDebug)

    // The open hub, else the cached one, else null.
    static EditHeroMenu* I();

    // What the hub asks of the boot above it; the boot fills these when the program starts
    // (src/boot/GameManager.cpp). Unfilled (a hub built without the boot) they do nothing.
    struct BootSeam {
        // The hub was created: its rate step may show.
        std::function<void()> allowRatePopup;
        // The story reached its fourth level: ask for the notification permission.
        std::function<void()> requestNotificationPermission;
    };
    static BootSeam& Boot();

    void Init(const KFramework::OptionalInitParams& initParams) override;

    // Makes the coming first battle a big-boss fight (not built yet: does nothing).
    void CheckFightWithBigBossFirstMatch();
    // Preloads the first battle; the task completes when it is done (not built yet: completes at once).
    engine::Task<void> LoadThreadFistBattle();

    void OnFight();
    // Opens the settings popup, which calls back here when it closes.
    void OnSetting();

protected:
    void Awake() override;
};
