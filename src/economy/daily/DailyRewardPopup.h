#pragma once
// "Popup/DailyRewardPopup": the daily reward track, one day item per ConfigDailyReward row. Today's day can
// be claimed once (through the reward hub, which grants and shows it); the label counts down to the next
// UTC midnight. Only the close button closes it; the callback of the push runs after it has closed.
#include <string>
#include <vector>

#include "economy/daily/DailyRewardItem.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "framework/ui/BaseUIMenu.h"
#include "framework/ui/OpenOrHideByAnimator.h"
#include "framework/ui/widgets/LocalizedText.h"

class DailyRewardPopup : public KFramework::BaseUIMenu {
public:
    inline static const std::string Identifier = "Popup/DailyRewardPopup";
    inline static const std::string Reason = "Daily Reward";

    KFramework::OpenOrHideByAnimator eventAnimator;
    engine::Ref<KFramework::LocalizedText> textDurationNextDay;
    std::vector<engine::Ref<DailyRewardItem>> arrayDailyRewardItems;
    engine::Ref<engine::ui::Button> buttonClaim;
    engine::Ref<engine::ui::Button> buttonClose;
    std::string dailyNormalBG;
    std::string dailySpecialBG;
    std::string hexColorBrown = "8B4513";
    KF_FIELDS_DERIVED(DailyRewardPopup, KFramework::BaseUIMenu, eventAnimator, textDurationNextDay,
                      arrayDailyRewardItems, buttonClaim, buttonClose, dailyNormalBG, dailySpecialBG, hexColorBrown)

    // [callback (UIAction)] or nothing.
    void Init(const KFramework::OptionalInitParams& initParams) override;
    void UpdateUI();
    void OnClaim();
    void OnClose();
    // Writes the countdown (hours into "maxValue", minutes into "value").
    void UpdateCountdown();

protected:
    void Awake() override;
    void Update() override;

private:
    KFramework::UIAction mAction;
    std::string mShownCountdown;
    bool mClosing = false;
};
