#pragma once
// "Popup/DailyTaskPopup": today's tasks, one row per ConfigDailyTask row, each claimable once its target is
// reached (through the reward hub). With every task claimed, Refresh starts them all again for a rewarded ad.
// The label counts down to the next UTC midnight as "HH : MM : SS". Only the close button closes it.
#include <string>
#include <vector>

#include "economy/daily/DailyTaskItem.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/ui/BaseUIMenu.h"
#include "framework/ui/OpenOrHideByAnimator.h"

class DailyTaskPopup : public KFramework::BaseUIMenu {
public:
    inline static const std::string Identifier = "Popup/DailyTaskPopup";
    inline static const std::string Reason = "Reward Daily Task";
    inline static const std::string RefreshItem = "Refresh Daily Task";

    KFramework::OpenOrHideByAnimator eventAnimator;
    std::vector<engine::Ref<DailyTaskItem>> arrayDailyTaskItems;
    engine::Ref<engine::ui::Text> textDurationNextDay;
    engine::Ref<engine::ui::Button> buttonRefresh;
    engine::Ref<engine::ui::Button> buttonClose;
    std::string spriteBgNormal;
    std::string spriteBgClaimed;
    std::string spriteBgReady;
    std::string spriteBgSpecial;
    std::string spriteBgReadySpecial;
    std::string hexColorBgGiftNormal = "3A4A78";
    std::string hexColorBgGiftClaimed = "5A5F6B";
    std::string hexColorBgGiftSpecial = "8E44AD";
    float descriptionYOpen = 44.0f;
    float descriptionYClaimed = 13.1f;
    KF_FIELDS_DERIVED(DailyTaskPopup, KFramework::BaseUIMenu, eventAnimator, arrayDailyTaskItems, textDurationNextDay,
                      buttonRefresh, buttonClose, spriteBgNormal, spriteBgClaimed, spriteBgReady, spriteBgSpecial,
                      spriteBgReadySpecial, hexColorBgGiftNormal, hexColorBgGiftClaimed, hexColorBgGiftSpecial,
                      descriptionYOpen, descriptionYClaimed)

    bool isRefresh = false;

    // [callback (UIAction)] or nothing.
    void Init(const KFramework::OptionalInitParams& initParams) override;
    void UpdateUI();
    void OnClaim(DailyTaskItem& item);
    void OnRefresh();
    void OnClose();
    void CheckBgItem(DailyTaskItem& item);
    void UpdateCountdown();
    // "03 : 04 : 05" for 3 h 4 min 5 s.
    static std::string CountdownText(double seconds);

protected:
    void Awake() override;
    void Update() override;

private:
    KFramework::UIAction mAction;
    bool mClosing = false;
};
