/*
 * Runs the daily reward popup from table rows to granted prize. Awake binds the buttons and gives
 * each day item its row, Init opens the popup and paints it, and Update keeps the countdown
 * current. OnClaim records the claim, builds the reward list and hands it to the reward hub, whose
 * callback repaints the items through UpdateUI. The claim status lives in DailyRewardManager, so
 * the popup reads it again at each repaint instead of keeping a copy.
 */
#include "economy/daily/DailyRewardPopup.h"

#include <utility>

#include "data/record/GlobalInfo.h"
#include "framework/ui/StartupScreen.h"
#include "data/tables/ConfigDataManager.h"
#include "economy/DailyRewardManager.h"
#include "economy/rewards/RewardRules.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "framework/audio/AudioManager.h"
#include "framework/util/Utility.h"
#include "services/tracking/GameTracking.h"

KF_REGISTER_COMPONENT(DailyRewardPopup)

using namespace KFramework;

void DailyRewardPopup::Awake() {
    // The listeners hold a Ref and test it, so a click that arrives after the popup is destroyed
    // does nothing.
    engine::Ref<DailyRewardPopup> self(this);
    if (buttonClaim) buttonClaim->onClick.AddListener([self] { if (self) self->OnClaim(); });
    if (buttonClose) buttonClose->onClick.AddListener([self] { if (self) self->OnClose(); });

    const int rows = DailyRewardManager::DailyRewardCount();
    // The manager gets the row count here, before UpdateUI asks it for the status of a row.
    if (DailyRewardManager* daily = DailyRewardManager::I()) daily->AddStatusClaimDailyReward(rows);
    // This brown stands in when hexColorBrown can't be parsed, so a bad setting costs only an
    // error in the log.
    engine::ui::Color brown(0.55f, 0.27f, 0.07f, 1.0f);
    if (auto parsed = engine::ui::Color::Parse("#" + hexColorBrown)) brown = *parsed;
    else engine::Log::Error("DailyRewardPopup: hexColorBrown '", hexColorBrown, "' is not a colour");
    for (size_t i = 0; i < arrayDailyRewardItems.size(); ++i) {
        DailyRewardItem* item = arrayDailyRewardItems[i].Get();
        if (!item) continue;
        if (static_cast<int>(i) >= rows) {
            item->GetGameObject()->SetActive(false); // more day items than table rows
            continue;
        }
        const ConfigDailyRewardRecord& row = ConfigDataManager::configDailyReward->records[i];
        item->SetData(row, static_cast<int>(i), row.isSpecial ? brown : engine::ui::Color(1.0f, 1.0f, 1.0f, 1.0f));
        if (item->imgBG) item->imgBG->SetSprite(row.isSpecial ? dailySpecialBG : dailyNormalBG);
    }
}

void DailyRewardPopup::Init(const OptionalInitParams& initParams) {
    // Nothing is set up while the startup screen is loading: the base Init, the show animation and
    // the first paint are all skipped.
    if (KFramework::StartupScreen::isLoading) return;
    BaseUIMenu::Init(initParams);
    mClosing = false;
    // An absent or empty parameter list gives an empty action, which also clears one left from an
    // earlier opening.
    mAction = initParams && !initParams->empty() ? InitParam::Action(*initParams, 0) : UIAction{};
    eventAnimator.PlayAnimShow(nullptr, true);
    UpdateUI();
    UpdateCountdown();
}

void DailyRewardPopup::UpdateUI() {
    const DailyRewardManager* daily = DailyRewardManager::I();
    if (!daily) return;
    const int current = daily->indexClaimDailyReward();
    for (const auto& item : arrayDailyRewardItems)
        if (item && item->GetGameObject()->ActiveSelf()) item->UpdateUI(current);
    // The index can lie outside the table on either side. With 7 rows, 0 to 6 can be claimable,
    // while -1 or 7 hides the button.
    const bool claimable = current >= 0 && current < DailyRewardManager::DailyRewardCount() &&
                           !daily->GetStatusClaimDailyReward(current);
    if (buttonClaim) buttonClaim->GetGameObject()->SetActive(claimable);
}

void DailyRewardPopup::Update() { UpdateCountdown(); }

void DailyRewardPopup::UpdateCountdown() {
    const DailyRewardManager* daily = DailyRewardManager::I();
    if (!textDurationNextDay || !daily) return;
    const std::string text = Utility::TimeFormat(static_cast<float>(daily->NextResetRemainSeconds()));
    // Update calls this repeatedly, but the text changes at most once a second, so the localized
    // label is left alone until it does.
    if (text == mShownCountdown) return;
    mShownCountdown = text;
    // "HH:MM:SS": hours into maxValue, minutes into value.
    const size_t first = text.find(':');
    const size_t second = text.find(':', first + 1);
    textDurationNextDay->SetParameterValue(GlobalInfo::nameParamXlatMaxValue, text.substr(0, first));
    // For "05:07:09" the colons are at 2 and 5, so the hours are "05" and the minutes are two
    // characters from index 3, "07". The seconds are not shown.
    textDurationNextDay->SetParameterValue(GlobalInfo::nameParamXlatValue, text.substr(first + 1, second - first - 1));
}

void DailyRewardPopup::OnClaim() {
    AudioManager::Play(MenuSoundIndex::CLICK);
    DailyRewardManager* daily = DailyRewardManager::I();
    const auto& table = ConfigDataManager::configDailyReward;
    if (!daily || !table) return;
    const int index = daily->indexClaimDailyReward();
    // A second tap before the refresh finds the row claimed and grants nothing.
    if (index < 0 || static_cast<size_t>(index) >= table->records.size() || daily->GetStatusClaimDailyReward(index))
        return;
    // The claim is stored before the reward is shown. Were it left to the callback, another tap in
    // between would pass the check above and grant the prize twice.
    daily->SetStatusClaimDailyReward(index);
    const ConfigDailyRewardRecord& row = table->records[static_cast<size_t>(index)];
    const RewardData partOrAlternative = RewardRules::PartOrAlternative(row.rewardPart, row.rewardAlternative);
    std::vector<RewardData> rewards;
    // A row with both gold and a part grants two rewards. Otherwise exactly one is granted: the
    // part or its alternative for a PART row, else the gold.
    if (row.rewardGold._Type != RewardType::None && row.rewardPart._Type != RewardType::None)
        rewards = {row.rewardGold, partOrAlternative};
    else
        rewards = {row.rewardPart._Type == RewardType::PART ? partOrAlternative : row.rewardGold};
    engine::Ref<DailyRewardPopup> self(this);
    // The callback may run after the popup is gone, so it goes through the Ref. While the popup
    // lives, it repaints the day as claimed.
    GlobalInfo::EventShowRewardPopup(rewards, Reason, Identifier, [self] { if (self) self->UpdateUI(); }, true, true,
                                     true);
    // Tracking counts days from 1, so index 0 is reported as day 1.
    GameTracking::TrackDailyReward(index + 1);
    DailyRewardManager::EventDailyRewardClaimed.Invoke();
}

void DailyRewardPopup::OnClose() {
    // Further taps during the hide animation would start a second hide and pop. Init clears the
    // flag for the next opening.
    if (mClosing) return;
    mClosing = true;
    AudioManager::Play(MenuSoundIndex::BACK);
    HideThenPop(eventAnimator, mAction);
}
