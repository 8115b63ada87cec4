/*
 * Drives the daily task popup: rows are filled from the table in Awake and repainted by UpdateUI,
 * and each row calls CheckBgItem when its bar has settled. OnClaim stores the claim before handing
 * the reward to the hub, then repaints and raises the task event from the hub's callback.
 * OnRefresh reopens the whole set after a rewarded ad, by resetting claims and counters before the
 * repaint. isRefresh lasts for one repaint and makes the bars jump instead of animate.
 */
#include "economy/daily/DailyTaskPopup.h"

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
#include "services/GameAds.h"
#include "services/tracking/GameTracking.h"

KF_REGISTER_COMPONENT(DailyTaskPopup)

using namespace KFramework;

namespace {
engine::ui::Color HexColor(const std::string& hex) {
    // A setting that can't be parsed is logged and falls back to white, so the row is still drawn.
    if (auto c = engine::ui::Color::Parse("#" + hex)) return *c;
    engine::Log::Error("DailyTaskPopup: '", hex, "' is not a colour");
    return engine::ui::Color(1.0f, 1.0f, 1.0f, 1.0f);
}
} // namespace

void DailyTaskPopup::Awake() {
    engine::Ref<DailyTaskPopup> self(this);
    if (buttonRefresh) buttonRefresh->onClick.AddListener([self] { if (self) self->OnRefresh(); });
    if (buttonClose) buttonClose->onClick.AddListener([self] { if (self) self->OnClose(); });
    const auto& table = ConfigDataManager::configDailyTask;
    const size_t rows = table ? table->records.size() : 0;
    for (size_t i = 0; i < arrayDailyTaskItems.size(); ++i) {
        DailyTaskItem* item = arrayDailyTaskItems[i].Get();
        if (!item) continue;
        if (i >= rows) {
            item->GetGameObject()->SetActive(false);
            continue;
        }
        // The last table row is the special one: with 6 rows that is i = 5. The test uses the
        // table's size, not the number of items in the popup.
        item->SetData(table->records[i], i + 1 == rows);
        engine::Ref<DailyTaskItem> row(item);
        if (item->buttonClaim)
            item->buttonClaim->onClick.AddListener([self, row] {
                if (!self || !row) return;
                AudioManager::Play(MenuSoundIndex::CLICK);
                self->OnClaim(*row.Get());
            });
        // The row's flags are still at their defaults here, so this gives it the open look until
        // the first UpdateUI.
        CheckBgItem(*item);
    }
}

void DailyTaskPopup::Init(const OptionalInitParams& initParams) {
    // As long as the startup screen is loading, the popup is neither initialised nor shown.
    if (KFramework::StartupScreen::isLoading) return;
    BaseUIMenu::Init(initParams);
    mClosing = false;
    mAction = initParams && !initParams->empty() ? InitParam::Action(*initParams, 0) : UIAction{};
    eventAnimator.PlayAnimShow(nullptr, true);
    UpdateUI();
    UpdateCountdown();
}

void DailyTaskPopup::UpdateUI() {
    engine::Ref<DailyTaskPopup> self(this);
    for (const auto& item : arrayDailyTaskItems) {
        if (!item || !item->GetGameObject()->ActiveSelf()) continue;
        engine::Ref<DailyTaskItem> row(item.Get());
        // For a row whose bar animates, this callback runs about half a second later, so the
        // background changes only when the bar has arrived. The Refs cover a popup or row
        // destroyed in the meantime.
        item->UpdateUI([self, row] { if (self && row) self->CheckBgItem(*row.Get()); }, isRefresh);
    }
    if (buttonRefresh) buttonRefresh->GetGameObject()->SetActive(GlobalInfo::CheckClaimAllTask());
    // The flag was passed by value to the rows above, so clearing it here affects only later
    // repaints.
    isRefresh = false;
}

// Picks the row's look from the flags set by DailyTaskItem::UpdateUI. Ready is tested first, then
// claimed, and what remains is a task in progress. A claimed row hides its progress background and
// moves its description to descriptionYClaimed.
void DailyTaskPopup::CheckBgItem(DailyTaskItem& item) {
    if (item.rectTransTextDecription)
        item.rectTransTextDecription->SetAnchoredY(item.isClaimed ? descriptionYClaimed : descriptionYOpen);
    if (item.isGiftReady) {
        if (item.imgBG) item.imgBG->SetSprite(item.isSpecial ? spriteBgReadySpecial : spriteBgReady);
    } else if (item.isClaimed) {
        if (item.imgBG) item.imgBG->SetSprite(spriteBgClaimed);
        if (item.imgProgressBG) item.imgProgressBG->SetActive(false);
        if (item.textDecription) item.textDecription->GetGameObject()->SetActive(true);
        if (item.imgGiftBG) item.imgGiftBG->SetColor(HexColor(hexColorBgGiftClaimed));
    } else {
        if (item.imgProgressBG) item.imgProgressBG->SetActive(true);
        if (item.textDecription) item.textDecription->GetGameObject()->SetActive(true);
        if (item.imgBG) item.imgBG->SetSprite(item.isSpecial ? spriteBgSpecial : spriteBgNormal);
        if (item.imgGiftBG) item.imgGiftBG->SetColor(HexColor(hexColorBgGiftNormal));
    }
    // This runs after the branches so that the special row's gift colour wins over the normal or
    // claimed one.
    if (item.isSpecial && item.imgGiftBG) item.imgGiftBG->SetColor(HexColor(hexColorBgGiftSpecial));
}

void DailyTaskPopup::OnClaim(DailyTaskItem& item) {
    DailyRewardManager* daily = DailyRewardManager::I();
    if (!daily) return;
    const int task = static_cast<int>(item.config.taskType);
    // A second tap before the refresh finds the task claimed, or not ready, and does nothing.
    if (daily->GetClaimDailyTask(task)) return;
    const int count = daily->GetCounterDailyTask(task);
    const int target = item.Target();
    // The counter is read afresh instead of relying on the row's isGiftReady, which dates from the
    // last repaint. With a target of 5, a count of 4 stops here, while a target of 0 or less
    // passes.
    if (target > 0 && count < target) return;
    // The claim is stored before the reward is shown, so a tap during the reward popup is stopped
    // by the check above.
    daily->ClaimDailyTask(task);
    // This follows the claim so that the check for the special task already finds this one
    // claimed.
    GlobalInfo::CheckCounterDailyTask(eDailyTaskType::Complete_All_Task);
    const ConfigDailyTaskRecord& row = item.config;
    // One reward is granted per task: a PART row gives the part or its alternative, and any other
    // row gives its gold.
    const RewardData reward = row.rewardPart._Type == RewardType::PART
                                  ? RewardRules::PartOrAlternative(row.rewardPart, row.rewardAlternative)
                                  : row.rewardGold;
    engine::Ref<DailyTaskPopup> self(this);
    GlobalInfo::EventShowRewardPopup({reward}, Reason, Identifier,
                                     [self] {
                                         if (self) self->UpdateUI();
                                         // The event is raised even when this popup is gone, so
                                         // its other listeners still hear of the claim.
                                         DailyRewardManager::EventUpdateUIDailyTask.Invoke();
                                     },
                                     true, true, true);
    GameTracking::TrackMission(row.id);
}

void DailyTaskPopup::OnRefresh() {
    AudioManager::Play(MenuSoundIndex::CLICK);
    engine::Ref<DailyTaskPopup> self(this);
    GameAds::ShowRewardAds(Identifier, RefreshItem, [self] {
        DailyRewardManager* daily = DailyRewardManager::I();
        if (!self || !daily) return;
        // The refresh is for a day whose tasks are all claimed; a second ad outcome finds them open again.
        if (!GlobalInfo::CheckClaimAllTask()) return;
        // Set before UpdateUI so that the bars drop to their reset widths at once.
        self->isRefresh = true;
        daily->ResetAllStatusClaimDailyTask(true);
        daily->ResetAllCounterDailyTask(true);
        for (const auto& item : self->arrayDailyTaskItems)
            if (item && item->areaGiftInfo) item->areaGiftInfo->isHavePart = false;
        self->UpdateUI();
    });
}

void DailyTaskPopup::OnClose() {
    // Init resets this flag, so one opening can start only one hide and pop.
    if (mClosing) return;
    mClosing = true;
    AudioManager::Play(MenuSoundIndex::BACK);
    HideThenPop(eventAnimator, mAction);
}

std::string DailyTaskPopup::CountdownText(double seconds) {
    std::string text = Utility::TimeFormat(static_cast<float>(seconds));
    std::string out;
    for (char c : text) {
        // Each colon gains a space on both sides, and the digits are copied unchanged.
        if (c == ':') out += " : ";
        else out += c;
    }
    return out;
}

void DailyTaskPopup::Update() { UpdateCountdown(); }

void DailyTaskPopup::UpdateCountdown() {
    const DailyRewardManager* daily = DailyRewardManager::I();
    if (!textDurationNextDay || !daily) return;
    std::string text = CountdownText(daily->NextResetRemainSeconds());
    // The text is rebuilt on each Update, but the label is touched only when it differs, about
    // once a second.
    if (textDurationNextDay->text != text) textDurationNextDay->SetText(std::move(text));
}
