// The hub's chain of popups on arrival (daily reward, daily tasks, limited offer, rating, remove ads or pack,
// difficulty, big boss), one at a time, each continuing the chain when it closes; and the two decisions the
// chain reads, made when the hub opens.
#include <exception>

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "economy/DailyRewardManager.h"
#include "editor/EditHeroMenu.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/time/TimeSpan.h"
#include "framework/ui/CanvasManager.h"
#include "services/AdsManager.h"

namespace {

// A missing button counts as not shown. ActiveSelf reads the object's own switch, so a hidden
// parent does not matter here.
bool Shown(const engine::Ref<engine::ui::Button>& button) { return button && button->GetGameObject()->ActiveSelf(); }

// The offer level's layout; an empty or short offer-level table reads as NONE.
PopupType OfferLevelType(int level) {
    const auto& table = ConfigDataManager::configOffer;
    if (!table || level < 0 || level >= static_cast<int>(table->records.size())) return PopupType::NONE;
    return table->records[static_cast<size_t>(level)].popupType;
}

// A main offer's length; text that is not a time span counts as none.
TimeSpan OfferDuration(const LevelOfferInfo& row, int index) {
    if (auto span = TimeSpan::Parse(row.duration)) return *span;
    engine::Log::Warning("hub: the main offer ", index, " has the duration '", row.duration,
                         "', which is not days.hours:minutes:seconds; it counts as zero");
    // A zero length makes the end time equal the start time, so CheckShowOfferPopup treats such an
    // offer as already run out.
    return TimeSpan();
}

} // namespace

// ---- the chain -----------------------------------------------------------------------------------------------

void EditHeroMenu::EventCheckStepShowPopup(bool canDelay, std::function<void()> callback) {
    // Any earlier chain is stopped before its handle is overwritten, so two chains do not advance
    // the same mChainStep.
    StopStepShowPopup();
    cR_CheckShowStepPopup = StartCoroutine(CR_CheckShowStepPopup(canDelay, std::move(callback)));
}

// Holds the chain back until the hub is ready, then resets the step counter and runs the first
// step. The callback moves into mChainCallback only after the waits, because from then on the
// chain continues from popup closings and no longer from this routine.
engine::Routine EditHeroMenu::CR_CheckShowStepPopup(bool canDelay, std::function<void()> callback) {
    co_await engine::NextFrame();
    // OnButtonFight raises _goToOtherMenu, so a chain still waiting here stays put while the
    // player is leaving the hub.
    co_await engine::WaitUntil([this] { return !_goToOtherMenu; });
    co_await engine::NextFrame();
    co_await engine::WaitUntil([this] { return !scrollRect || scrollRect->horizontal; });
    co_await engine::NextFrame();
    // CRChangePart clears this flag when a part change begins. Waiting for it keeps a popup from
    // covering the part showcase.
    co_await engine::WaitUntil([this] { return _isDoneAnimMergePart; });
    if (canDelay) co_await engine::NextFrame();
    if (highlightEffect) highlightEffect->SetActive(false);
    mChainCallback = std::move(callback);
    // RunChainStep reads the counter and then increments it, so -1 makes the daily reward the
    // first step.
    mChainStep = -1;
    RunChainStep();
}

// The popups' close actions come back here. The counter already points at the step after the popup
// that closed, so nothing has to be passed in.
void EditHeroMenu::ContinueChain() { RunChainStep(); }

// Due on the initial showing, or when some task has reached its target and its reward is
// unclaimed. With a target of 3, a counter of 3 and no claim make it due, while a counter of 2
// does not.
bool EditHeroMenu::ChainDailyTaskDue() const {
    const auto& table = ConfigDataManager::configDailyTask;
    if (!table) return false;
    // The initial showing needs only a non-empty table. It is tested before the manager is
    // fetched, so it works without one and ignores the counters.
    if (GlobalInfo::canShowInitDailyTask && !table->records.empty()) return true;
    const DailyRewardManager* daily = DailyRewardManager::I();
    if (!daily) return false;
    for (size_t i = 0; i < table->records.size(); ++i) {
        try {
            if (daily->GetCounterDailyTask(static_cast<int>(i)) >= table->records[i].targetPointReward &&
                !daily->GetClaimDailyTask(static_cast<int>(i)))
                return true;
        } catch (const std::exception& e) {
            // A task whose state throws is logged and passed over, so one bad row does not hide a
            // finished task further down.
            engine::Log::Warning("hub: daily task ", i, " cannot be read: ", e.what());
        }
    }
    return false;
}

// Decides whether the main offer's popup comes up: the flag from CheckShowOfferPopup must be set,
// the saved index must lie in the table, and today's pack must not be bought yet. GameData is used
// unchecked because RunChainStep has tested it first.
bool EditHeroMenu::ChainOfferDue() const {
    if (!_isShowOfferPopup) return false;
    GameData* data = GameData::I();
    const auto& main = ConfigDataManager::configOfferMain;
    const int index = data->Data().offerMainSave.index;
    if (!main || index < 0 || index >= static_cast<int>(main->records.size())) return false;
    const std::string& level = main->records[static_cast<size_t>(index)].level;
    const ConfigShowOfferRecord* show = nullptr;
    if (ConfigDataManager::configShowOffer)
        for (const auto& record : ConfigDataManager::configShowOffer->records)
            if (record.level == level) {
                show = &record;
                break;
            }
    // Without a pack list for this offer's level there is no purchase to check, so the offer is
    // shown.
    if (!show || show->listOfferInfo.empty()) return true;
    int day = 0;
    if (DailyRewardManager* daily = DailyRewardManager::I()) {
        // A negative day means none is stored yet. Day 0 is written back to the manager, so this
        // query can change state.
        if (daily->dayOfferPack() < 0) daily->SetDayOfferPack(0);
        day = daily->dayOfferPack();
    }
    // Days past the end of the list stay on its last pack: with 3 packs, day 5 reads entry 2. The
    // list is not empty at this point, so the upper bound is at least 0.
    day = std::clamp(day, 0, static_cast<int>(show->listOfferInfo.size()) - 1);
    // Already claimed today's pack: the offer has nothing left to show.
    return data->GetPurchaseTime(show->listOfferInfo[static_cast<size_t>(day)].packageName) <= 0;
}

// Walks the steps in a loop until one opens a popup, then returns; that popup's close action
// re-enters through ContinueChain. A step that is not due breaks out of the switch and the loop
// takes the next. If step 0 is not due and step 1 opens the offer, mChainStep is already 2 when
// the offer closes.
void EditHeroMenu::RunChainStep() {
    GameData* data = GameData::I();
    // A popup may close after the hub is gone, so the close actions hold this reference and test
    // it before touching the hub.
    engine::Ref<EditHeroMenu> self(this);
    auto next = [self] {
        if (self) self->ContinueChain();
    };
    while (true) {
        const int step = mChainStep++;
        // Tested before each step, so pressing FIGHT or skipping the VS screen ends the chain at
        // its next step. The caller's callback is not run on this path.
        if (_canStopStepShowPopup || !data || !data->IsLoaded()) {
            cR_CheckShowStepPopup = {};
            return;
        }
        switch (step) {
        case -1:
            if (Shown(buttonDailyReward) && _canShowDailyRewardPopup) {
                // The flag is spent before the popup opens, so a later pass of the chain does not
                // offer it again unless something sets it anew.
                _canShowDailyRewardPopup = false;
                auto close = [self] {
                    if (!self) return;
                    self->CheckShowButtonDailyReward();
                    self->ContinueChain();
                };
                PushFromHub(GlobalInfo::UIDailyRewardPopup, KFramework::InitParams{KFramework::UIAction(close)}, close);
                return;
            }
            break;
        case 0:
            if (Shown(buttonDailyTask) && _canShowDailyTaskPopup && ChainDailyTaskDue()) {
                _canShowDailyTaskPopup = false;
                // Once the initial showing is used up, only a finished and unclaimed task makes
                // this step due.
                GlobalInfo::canShowInitDailyTask = false;
                PushFromHub(GlobalInfo::UIDailyTaskPopup, KFramework::InitParams{KFramework::UIAction(next)}, next);
                return;
            }
            break;
        case 1:
            if (ChainOfferDue()) {
                _isShowOfferPopup = false;
                // ChainOfferDue has just confirmed the table and the index, so the row is taken
                // without another check. The popup receives a pointer into the table, not a copy.
                const LevelOfferInfo* row =
                    &ConfigDataManager::configOfferMain->records[static_cast<size_t>(data->Data().offerMainSave.index)];
                auto close = [self] {
                    if (!self) return;
                    // A part just tried on from the offer shows on the hub before the next popup comes.
                    const double wait = self->TakeOfferTryOnDelay() ? DelayAfterOfferTryOn : 0.0;
                    // The delayed continuation is kept in the chain's own handle, so stopping the
                    // chain also cancels a continuation that is still waiting.
                    self->cR_CheckShowStepPopup = self->StartCoroutine(self->CRContinueChainAfter(wait));
                    self->RefreshLimitedOffer();
                };
                PushFromHub(GlobalInfo::UIOfferPopup, KFramework::InitParams{row, KFramework::UIAction(close)}, close);
                return;
            }
            break;
        case 2:
            if (data->canShowRateGame()) {
                if (Boot().setCanShowRatePopup) Boot().setCanShowRatePopup(false);
                // A rating closes the popup without its action: the chain ends there.
                PushFromHub(GlobalInfo::UIRatePopup, KFramework::InitParams{KFramework::UIAction(next)}, next);
                return;
            }
            break;
        case 3:
            if (_canShowAdsPopup) {
                if (counterOpenIAPPopup > 2) counterOpenIAPPopup = 0;
                // With the arrival flag down, CheckShowIAPPopup switches to its later rule, which
                // needs the counter to reach 5.
                _isAwakeShowPopup = false;
                PushFromHub(GlobalInfo::UIRemoveAdsPopup, KFramework::InitParams{KFramework::UIAction(next)}, next);
                return;
            }
            if (GlobalInfo::canShowPopupIAP) {
                GlobalInfo::canShowPopupIAP = false;
                counterOpenIAPPopup = 0;
                _isAwakeShowPopup = false;
                // The pack popup is already open, so the step counts as done. This break leaves
                // only the switch, and the loop goes on to step 4.
                if (KFramework::CanvasManager::IsSpecificUIShown(GlobalInfo::UIIAPPackPopup)) break;
                PushFromHub(GlobalInfo::UIIAPPackPopup, KFramework::InitParams{KFramework::UIAction(next)}, next);
                return;
            }
            break;
        case 4:
            if (GlobalInfo::needShowDifficultPopup) {
                GlobalInfo::needShowDifficultPopup = false;
                // Medium is set before the popup opens, so it stands if the player closes it
                // without choosing.
                data->SetDifficulty(data->CurrentGameMode(), GameDifficult::MEDIUM);
                PushFromHub(GlobalInfo::UIDifficultPopup, KFramework::InitParams{KFramework::UIAction(next)}, next);
                return;
            }
            break;
        case 5:
            // True means the chain is now carried on by the boss popup's close action, or that
            // this action has already run. Looping on here would advance the chain twice.
            if (ChainBigBoss()) return;
            break;
        default: {
            // The last step: the caller's callback, then the chain is over.
            cR_CheckShowStepPopup = {};
            // The callback is taken out of the member before it runs, so a callback that starts a
            // new chain does not have its state wiped afterwards.
            std::function<void()> callback = std::move(mChainCallback);
            mChainCallback = nullptr;
            if (callback) callback();
            return;
        }
        }
    }
}

// Waits in real time, so a changed time scale does not stretch the pause. With no delay it still
// yields one frame, which lets the closing popup's handler finish and the new handle be stored
// before the next step runs.
engine::Routine EditHeroMenu::CRContinueChainAfter(double realSeconds) {
    if (realSeconds > 0.0) co_await engine::WaitRealSeconds(realSeconds);
    else co_await engine::NextFrame();
    ContinueChain();
}

// Shows the big boss popup when it is due and returns true if the chain was handed over to its
// close action.
bool EditHeroMenu::ChainBigBoss() {
    GameData* data = GameData::I();
    const int cycle = data->canShowFirstBoss() ? 5 : 10;
    // The popup is armed again between the cycle's multiples, while the boss is not open to fight.
    // With a cycle of 10, a counter of 12 arms it (remainder 2) and a counter of 10 does not.
    if (data->levelCounterBigBoss() % cycle != 0 && !GlobalInfo::canShowBigBossPopup && !data->canFightBigBoss())
        GlobalInfo::canShowBigBossPopup = true;
    const bool due = (data->enableEventBigBoss() && !data->haveDeffentBigBoss() && GlobalInfo::canShowBigBossPopup) ||
                     GlobalInfo::canShowBigBossPopupWhenUserDontPlay;
    if (!due) return false;
    GlobalInfo::canShowBigBossPopup = false;
    GlobalInfo::canShowBigBossPopupWhenUserDontPlay = false;
    engine::Ref<EditHeroMenu> self(this);
    auto close = [self] {
        if (!self) return;
        GameData* d = GameData::I();
        // Closing the popup opens the boss to fight, which also keeps the test above from arming
        // the popup again while that holds.
        if (d && !d->canFightBigBoss()) d->SetCanFightBigBoss(true);
        self->CheckShowBigBoss();
        self->ContinueChain();
    };
    if (KFramework::CanvasManager::IsSpecificUIShown(GlobalInfo::UIBigBossPopup)) {
        // With the popup already up, the close action runs at once. It re-enters RunChainStep, so
        // true must be returned to stop the outer loop.
        close();
        return true;
    }
    PushFromHub(GlobalInfo::UIBigBossPopup, KFramework::InitParams{KFramework::UIAction(close)}, close);
    return true;
}

// ---- the pack or remove-ads decision -------------------------------------------------------------------------

void EditHeroMenu::CheckShowIAPPopup() {
    // Chooses between the pack popup and the remove-ads popup for step 3. Up to story progress 11
    // neither may come. On arrival a draw of 50 or more picks the pack and a lower one picks
    // remove ads; either way the tutorial step must be at least 6.
    GameData* data = GameData::I();
    if (!data || !data->IsLoaded()) return;
    if (data->GetStoryModeProgress() <= 11) {
        GlobalInfo::canShowPopupIAP = false;
        _canShowAdsPopup = false;
        return;
    }
    const int t = data->stepTutorialEditHero();
    const bool rolled = engine::Engine::I().GetRandom().Range(0, 100) >= 50;
    const KFramework::Ads::AdsManager* ads = KFramework::Ads::AdsManager::I();
    // Without an ads manager, ads count as not removed.
    const bool adsRemoved = ads && ads->IsAdsRemoved();
    if (_isAwakeShowPopup) {
        GlobalInfo::canShowPopupIAP = rolled && t >= 6;
        _canShowAdsPopup = t >= 6 && !GlobalInfo::canShowPopupIAP && !adsRemoved;
        return;
    }
    // After the arrival popup, remove ads needs a low draw and a counter of at least 5. This exit
    // leaves canShowPopupIAP as it was, so a pack already pending stays pending.
    if (rolled || t < 6 || counterOpenIAPPopup < 5) {
        _canShowAdsPopup = false;
        return;
    }
    _canShowAdsPopup = !adsRemoved;
    if (_canShowAdsPopup) GlobalInfo::canShowPopupIAP = false;
}

// ---- the main offer's rotation -------------------------------------------------------------------------------

bool EditHeroMenu::AdvanceMainOffer(int level) {
    // Moves the offer to the next row and starts its clock. Past the last row it wraps to the
    // first and skips bought ones: with 3 rows, index 2 and row 0 bought, it lands on row 1. The
    // caller must have checked the table and that the index lies in it, which also means there is
    // at least one row.
    GameData* data = GameData::I();
    OfferMainSave& offer = data->Data().offerMainSave;
    const auto& rows = ConfigDataManager::configOfferMain->records;
    const int count = static_cast<int>(rows.size());
    auto bought = [&](int i) { return std::find(offer.boughtList.begin(), offer.boughtList.end(), i) != offer.boughtList.end(); };
    const int previous = offer.index;
    ++offer.index;
    if (offer.index >= count) {
        offer.index = 0;
        int tries = 0;
        while (bought(offer.index) && tries < 100) {
            offer.index = (offer.index + 1) % count;
            ++tries;
        }
        // Every offer bought: the rotation stands still where it was.
        if (bought(offer.index)) {
            offer.index = previous;
            return false;
        }
    }
    offer.needChangeOffer = false;
    const DateTime now = DateTime::Now();
    offer.SetStartTime(now);
    offer.SetEndTime(now + OfferDuration(rows[static_cast<size_t>(offer.index)], offer.index));
    offer.level = level;
    offer.isLastChangeShowed = false;
    return true;
}

void EditHeroMenu::CheckShowOfferPopup() {
    GameData* data = GameData::I();
    const auto& main = ConfigDataManager::configOfferMain;
    if (!data || !data->IsLoaded() || !main) return;
    const int progress = data->GetStoryModeProgress();
    const int levels = ConfigDataManager::configOffer ? static_cast<int>(ConfigDataManager::configOffer->records.size()) : 0;
    // Progress wraps around the offer table: with 20 rows, progress 25 gives level 5, which is
    // under 8 and ends the check.
    const int level = levels > 0 ? progress % levels : progress;
    if (level < 8) return;
    OfferMainSave& offer = data->Data().offerMainSave;
    const DateTime now = DateTime::Now();
    if (offer.index == -1) {
        offer.index = 0;
        offer.SetStartTime(now);
        offer.level = level;
    }
    if (offer.index < 0 || offer.index >= static_cast<int>(main->records.size())) return;
    // The end is worked out again from the saved start on every check, so the table's current
    // duration applies to an offer already running.
    offer.SetEndTime(offer.startTime() + OfferDuration(main->records[static_cast<size_t>(offer.index)], offer.index));
    const bool running = now < offer.endTime();
    auto save = [data] { data->SetDataChanged(true); };
    if (running && !offer.isLastChangeShowed) {
        // A running offer is announced only while its show count is 0, and only on levels with
        // this layout.
        if (offer.countShow == 0 && OfferLevelType(level) == PopupType::REWARD_000) _isShowOfferPopup = true;
        return;
    }
    if (running) {
        // A new offer waits until three levels after the last one was set: with offer.level 10,
        // level 12 is too early and level 13 moves on.
        if (level - offer.level < 3) return;
        if (!AdvanceMainOffer(level)) return;
        offer.countShow = 0;
        save();
        _isShowOfferPopup = true;
        RefreshLimitedOffer();
        return;
    }
    if (offer.isLastChangeShowed || offer.needChangeOffer) {
        if (level - offer.level < 3) {
            save();
            return;
        }
        if (!AdvanceMainOffer(level)) return;
        // This branch does not raise the popup flag itself. With the count back at 0, a later
        // check can announce the new offer through the running branch above.
        offer.countShow = 0;
    } else {
        if (OfferLevelType(level) == PopupType::NONE) {
            save();
            return;
        }
        _isShowOfferPopup = true;
        offer.level = level;
        // The expired offer is shown once more at this level. Counting the showing keeps the
        // running branch from treating it as unseen.
        ++offer.countShow;
    }
    offer.needChangeOffer = false;
    RefreshLimitedOffer();
    save();
}
