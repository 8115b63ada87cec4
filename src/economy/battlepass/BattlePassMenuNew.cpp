/*
 * Runs the battle pass screen from opening to leaving. Init settles which season to show and its
 * look, then CheckSpawnColumnGifts ties that season's table rows to column objects, and UpdateUI
 * draws them; this order matters because drawing reads the row count and the last row that
 * spawning stores. The claim handlers mark a gift as claimed in GameData before handing it to the
 * reward popup, whose callback redraws what changed. CRTick runs beside all this as a coroutine,
 * and callbacks that may outlive the menu hold a Ref and test it first.
 */
#include "economy/battlepass/BattlePassMenuNew.h"

#include <algorithm>
#include <utility>

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "framework/ui/StartupScreen.h"
#include "data/tables/ConfigDataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Template.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "framework/audio/AudioManager.h"
#include "framework/time/TimeServer.h"
#include "framework/ui/CanvasManager.h"
#include "framework/util/Utility.h"
#include "services/GameAds.h"
#include "services/tracking/GameTracking.h"

KF_REGISTER_COMPONENT(BattlePassMenuNew)

using namespace KFramework;

namespace {
// The clock CRTick compares with the season's end: the TimeServer's when there is one, else the
// one from Utility.
DateTime UtcNow() {
    const TimeServer* server = TimeServer::I();
    return server ? server->CurrentDateTime() : Utility::GetCurrentTime();
}
// Folds "no record" and "record not loaded yet" into one null, so callers need a single test
// before they read or write claims.
GameData* Record() {
    GameData* data = GameData::I();
    return data && data->IsLoaded() ? data : nullptr;
}
} // namespace

// The cast also gives null when no menu is found or the one under this identifier has another
// type, so callers must test the result.
BattlePassMenuNew* BattlePassMenuNew::I() {
    return dynamic_cast<BattlePassMenuNew*>(CanvasManager::GetMenu(Identifier));
}

int BattlePassMenuNew::LengthListConfig() {
    const BattlePassMenuNew* menu = I();
    return menu ? menu->lengthListConfig : 0;
}

void BattlePassMenuNew::Awake() {
    engine::Ref<BattlePassMenuNew> self(this);
    // Wires one optional button to a member function. The Ref is tested at each click, so a click
    // that arrives after the menu is gone does nothing.
    auto wire = [&](const engine::Ref<engine::ui::Button>& b, void (BattlePassMenuNew::*fn)()) {
        if (b) b->onClick.AddListener([self, fn] { if (self) (self.Get()->*fn)(); });
    };
    wire(buttonBack, &BattlePassMenuNew::OnBack);
    wire(buttonLevelClaimAll, &BattlePassMenuNew::OnClaimAll);
    wire(buttonInfo, &BattlePassMenuNew::OnInfo);
    if (areaGrandReward && areaGrandReward->buttonClaimAds)
        areaGrandReward->buttonClaimAds->onClick.AddListener([self] { if (self) self->OnClaimGrand(); });
    // The info panel starts transparent; OnInfo fades it in.
    if (imgContentInfo) imgContentInfo->SetAlpha(0.0f);
}

void BattlePassMenuNew::Init(const OptionalInitParams& initParams) {
    BaseUIMenu::Init(initParams);
    mLeaving = false;
    // The first parameter, if given, is the action OnBack runs after leaving. It is reset on every
    // opening, so an action from an earlier visit cannot linger.
    mAction = initParams && !initParams->empty() ? InitParam::Action(*initParams, 0) : UIAction{};
    GameData* data = Record();
    if (!data) return;
    const int index = data->indexBigBoss();
    // With the backup flag set, the season before the current one is shown. Index 3 gives season
    // 2; index 0 would give -1 and is held at 0. The inner max keeps the upper bound from falling
    // below the lower one when the index is negative.
    shownSeason = std::clamp(GlobalInfo::canBackupBigBossIndex ? index - 1 : index, 0, std::max(index, 0));
    // Cleared first, so a season without a matching look shows default values instead of the
    // previous season's art.
    currentDataBattlePass = DataBattlePassNew{};
    const auto& bosses = ConfigDataManager::configBigBossInfo;
    if (bosses && static_cast<size_t>(shownSeason) < bosses->records.size()) {
        const std::string& name = bosses->records[static_cast<size_t>(shownSeason)].nameBigBoss;
        // Looks are matched by boss name, not by position, so the order of listDataBattlePass is
        // free but each name must equal the one in the boss table.
        auto look = std::find_if(listDataBattlePass.begin(), listDataBattlePass.end(),
                                 [&](const DataBattlePassNew& d) { return d.nameBigBoss == name; });
        if (look != listDataBattlePass.end()) currentDataBattlePass = *look;
        else engine::Log::Error("BattlePassMenuNew: no season look for big boss '", name, "'");
    }
    // While the startup screen is still loading, the menu is built and filled but neither the show
    // animation nor the banner is started.
    if (!KFramework::StartupScreen::isLoading) eventAnimator.PlayAnimShow(nullptr, true);
    CheckSpawnColumnGifts();
    UpdateUI();
    // Stops the countdown of an earlier opening, otherwise two would run side by side after a
    // second Init.
    mCRTick.Stop();
    mCRTick = StartCoroutine(CRTick());
    if (!KFramework::StartupScreen::isLoading) GameAds::ShowBannerAds(true, 0);
    // Must stay after UpdateUI: the season choice above and the unlock level in
    // ColumnGiftInfo::UpdateUI both read this flag during the opening.
    GlobalInfo::canBackupBigBossIndex = false;
}

void BattlePassMenuNew::CheckSpawnColumnGifts() {
    std::vector<const ConfigBattlePassNewRecord*> rows;
    if (ConfigDataManager::configBattlePassNew) rows = ConfigDataManager::configBattlePassNew->GetSeason(shownSeason);
    lengthListConfig = static_cast<int>(rows.size());
    if (GameData* data = Record()) data->AddlistClaimedBP_New(lengthListConfig);
    // Drops columns whose objects are gone, so the loop below builds replacements at the end of
    // the list.
    std::erase_if(listColumnGiftInfo, [](const engine::Ref<ColumnGiftInfo>& c) { return !c; });
    for (size_t i = 0; i < rows.size(); ++i) {
        // A column is built only for rows beyond those already kept. Listeners are added here and
        // not on reuse, otherwise each opening would add another one and a tap would fire several
        // times.
        if (i >= listColumnGiftInfo.size()) {
            engine::GameObject* copy = engine::Template::InstantiateResource(
                columnGiftInfoItemPrefab, columnParent ? columnParent->GetGameObject() : GetGameObject());
            ColumnGiftInfo* column = copy ? copy->GetComponent<ColumnGiftInfo>() : nullptr;
            // Gives up on the first failure, because the code after this block indexes the list at
            // i and needs an entry there. The half-made copy is destroyed so it does not stay in
            // the scroll content.
            if (!column) {
                engine::Log::Error("BattlePassMenuNew: the column template '", columnGiftInfoItemPrefab,
                                   "' gives no column");
                if (copy) engine::Engine::I().DestroyImmediate(copy);
                break;
            }
            copy->SetName("Column" + std::to_string(i));
            const int index = static_cast<int>(i);
            engine::Ref<BattlePassMenuNew> self(this);
            if (column->giftItemLevel && column->giftItemLevel->buttonClaim)
                column->giftItemLevel->buttonClaim->onClick.AddListener([self, index] {
                    if (self) self->OnClaimLevel(index);
                });
            // Only the last ad slot's button is wired, as one ad pays for all the ad gifts of the
            // column.
            if (!column->arrayGiftItemAds.empty() && column->arrayGiftItemAds.back() &&
                column->arrayGiftItemAds.back()->buttonClaim)
                column->arrayGiftItemAds.back()->buttonClaim->onClick.AddListener([self, index] {
                    if (self) self->OnClaimAds(index);
                });
            listColumnGiftInfo.emplace_back(column);
        }
        ColumnGiftInfo* column = listColumnGiftInfo[i].Get();
        // The column keeps a plain pointer into the config table, so the table's records must stay
        // in place while the column is in use.
        column->config = rows[i];
        column->levelDot = static_cast<int>(i);
        if (column->imgBlackBg) column->imgBlackBg->SetActive(i % 2 == 0);
        // The bar leads to the next column, so the last one has none: with 10 rows, columns 0 to 8
        // show it.
        if (column->imgProgressBg) column->imgProgressBg->SetActive(i + 1 < rows.size());
    }
    lastConfig = rows.empty() ? nullptr : rows.back();
    for (size_t i = 0; i < listColumnGiftInfo.size(); ++i)
        if (listColumnGiftInfo[i]) listColumnGiftInfo[i]->GetGameObject()->SetActive(i < rows.size());
}

void BattlePassMenuNew::UpdateUI() {
    if (imgBgTopOut) imgBgTopOut->SetSprite(currentDataBattlePass.spriteBgTopOut);
    // The colour code is stored without its "#". The image keeps its own alpha, and a code that
    // does not parse leaves the colour as it was.
    if (imgRawTopFill)
        if (auto c = engine::ui::Color::Parse("#" + currentDataBattlePass.hexaColorCode))
            imgRawTopFill->SetColor(c->WithAlpha(imgRawTopFill->color.a));
    bool anyLevelReady = false;
    // Both bounds are needed: the list is longer than the season when extra columns are hidden,
    // and shorter when spawning stopped early.
    for (int i = 0; i < lengthListConfig && i < static_cast<int>(listColumnGiftInfo.size()); ++i) {
        ColumnGiftInfo* column = listColumnGiftInfo[static_cast<size_t>(i)].Get();
        if (!column) continue;
        column->levelDot = i;
        column->UpdateUI(lengthListConfig, spriteDotYellow, spriteDotBlue);
        // Unlocked columns form an unbroken run from the first, so the last write leaves the index
        // of the furthest unlocked one.
        if (column->checkStateThisItem) currentLevelDot = i;
        anyLevelReady = anyLevelReady || column->LevelGiftReady();
    }
    if (areaGrandReward) {
        areaGrandReward->SetData(currentDataBattlePass.spriteBgGrandReward,
                                 lastConfig ? lastConfig->listRewardDataGrand : std::vector<RewardData>{});
        areaGrandReward->CheckShowButtonClaimGrand();
    }
    if (textNameBigBoss) textNameBigBoss->SetTerm(currentDataBattlePass.nameBigBoss);
    if (imgColorSeason) imgColorSeason->SetWidth(currentDataBattlePass.plusWidthImgSeason);
    if (buttonLevelClaimAll) buttonLevelClaimAll->GetGameObject()->SetActive(anyLevelReady);
}

void BattlePassMenuNew::RefreshAfterClaim(int column) {
    if (areaGrandReward) areaGrandReward->CheckShowButtonClaimGrand();
    if (column >= 0 && column < static_cast<int>(listColumnGiftInfo.size()) && listColumnGiftInfo[column])
        listColumnGiftInfo[column]->UpdateUI(lengthListConfig, spriteDotYellow, spriteDotBlue);
}

void BattlePassMenuNew::OnClaimLevel(int column) {
    AudioManager::Play(MenuSoundIndex::CLICK);
    GameData* data = Record();
    if (!data || column < 0 || column >= lengthListConfig || column >= static_cast<int>(listColumnGiftInfo.size())) return;
    ColumnGiftInfo* info = listColumnGiftInfo[static_cast<size_t>(column)].Get();
    // A second tap before the refresh finds the gift claimed (or the column locked) and grants nothing.
    if (!info || !info->config || !info->checkStateThisItem || data->GetClaimedBP_New(column, false)) return;
    // Marked before the popup opens, so that a further tap is refused by the check above.
    data->SetClaimedBP_New(column, false);
    engine::Ref<BattlePassMenuNew> self(this);
    GlobalInfo::EventShowRewardPopup({info->config->rewardDataLevel}, Reason, Identifier,
                                     [self, column] {
                                         if (!self) return;
                                         self->RefreshAfterClaim(column);
                                         bool any = false;
                                         // Hidden columns are skipped because they still hold the
                                         // row and state of the longer season that last used them.
                                         for (const auto& c : self->listColumnGiftInfo)
                                             if (c && c->GetGameObject()->ActiveSelf()) any = any || c->LevelGiftReady();
                                         if (self->buttonLevelClaimAll)
                                             self->buttonLevelClaimAll->GetGameObject()->SetActive(any);
                                     },
                                     true, true, true);
    GameTracking::TrackClaimBattlePass(false, std::to_string(column + 1), SeasonName());
}

void BattlePassMenuNew::OnClaimAds(int column) {
    AudioManager::Play(MenuSoundIndex::CLICK);
    GameData* data = Record();
    if (!data || column < 0 || column >= lengthListConfig || data->GetClaimedBP_New(column, true)) return;
    engine::Ref<BattlePassMenuNew> self(this);
    // The record, the column and the claimed state are all looked up again in the callback, since
    // they may change while the ad plays. Nothing is marked as claimed until the callback runs.
    GameAds::ShowRewardAds(Identifier, AdsItem, [self, column] {
        GameData* d = Record();
        if (!self || !d || column >= static_cast<int>(self->listColumnGiftInfo.size())) return;
        ColumnGiftInfo* info = self->listColumnGiftInfo[static_cast<size_t>(column)].Get();
        // Two ads in flight for one column pay once.
        if (!info || !info->config || !info->checkStateThisItem || d->GetClaimedBP_New(column, true)) return;
        d->SetClaimedBP_New(column, true);
        GlobalInfo::EventShowRewardPopup(info->config->listRewardDataAds, Reason, Identifier,
                                         [self, column] { if (self) self->RefreshAfterClaim(column); }, true, true, true);
        GameTracking::TrackClaimBattlePass(true, std::to_string(column + 1), self->SeasonName());
    });
}

void BattlePassMenuNew::OnClaimAll() {
    AudioManager::Play(MenuSoundIndex::CLICK);
    GameData* data = Record();
    if (!data) return;
    std::vector<RewardData> rewards;
    std::string tiers;
    // Gathers the ready level gifts into one popup and marks each as it goes. The tracking text
    // counts from 1: columns 0, 1 and 3 give "1,2,4,", trailing comma included.
    for (int i = 0; i < lengthListConfig && i < static_cast<int>(listColumnGiftInfo.size()); ++i) {
        ColumnGiftInfo* column = listColumnGiftInfo[static_cast<size_t>(i)].Get();
        if (!column || !column->config || !column->checkStateThisItem || data->GetClaimedBP_New(i, false)) continue;
        rewards.push_back(column->config->rewardDataLevel);
        data->SetClaimedBP_New(i, false);
        tiers += std::to_string(i + 1) + ",";
    }
    // Nothing was ready, so neither an empty popup nor a tracking event is sent.
    if (rewards.empty()) return;
    engine::Ref<BattlePassMenuNew> self(this);
    GlobalInfo::EventShowRewardPopup(rewards, Reason, Identifier,
                                     [self] {
                                         if (!self) return;
                                         if (self->areaGrandReward) self->areaGrandReward->CheckShowButtonClaimGrand();
                                         if (self->buttonLevelClaimAll)
                                             self->buttonLevelClaimAll->GetGameObject()->SetActive(false);
                                         // Redraws from the record, which already has the gifts
                                         // marked. RefreshAfterClaim checks the index itself, so a
                                         // list shorter than the season is fine here.
                                         for (int i = 0; i < self->lengthListConfig; ++i) self->RefreshAfterClaim(i);
                                     },
                                     true, true, true);
    GameTracking::TrackClaimBattlePass(false, tiers, SeasonName());
}

void BattlePassMenuNew::OnClaimGrand() {
    AudioManager::Play(MenuSoundIndex::CLICK);
    // Asked before the ad, to avoid showing one for nothing, and again in its callback, so that
    // two ads in flight pay once.
    if (!GrandRewardInfo::CanClaimGrand()) return;
    engine::Ref<BattlePassMenuNew> self(this);
    GameAds::ShowRewardAds(Identifier, GrandItem, [self] {
        GameData* data = Record();
        if (!self || !data || !GrandRewardInfo::CanClaimGrand()) return;
        data->SetIsClaimedGrandRewardBP(true);
        data->SetIsClaimedGrandRewardInVictory(true);
        // Takes a copy of the last row's grand list, or an empty list when the season has no rows.
        const std::vector<RewardData> grand = self->lastConfig ? self->lastConfig->listRewardDataGrand : std::vector<RewardData>{};
        GlobalInfo::EventShowRewardPopup(grand, Reason, Identifier,
                                         [self] {
                                             if (self && self->areaGrandReward && self->areaGrandReward->buttonClaimAds)
                                                 self->areaGrandReward->buttonClaimAds->GetGameObject()->SetActive(false);
                                         },
                                         true, true, true);
    });
}

// Parts are not zero-padded and seconds are dropped: 23 hours, 5 minutes and 59 seconds gives "23h
// : 5m", and the last minute reads "0h : 0m".
std::string BattlePassMenuNew::LimitText(const TimeSpan& left) {
    std::string text;
    if (left.Days() >= 1) text = std::to_string(left.Days()) + "d : ";
    return text + std::to_string(left.Hours()) + "h : " + std::to_string(left.Minutes()) + "m";
}

engine::Routine BattlePassMenuNew::CRTick() {
    GameData* data = Record();
    // A negative end time means there is no limit to count down to, so the timer is hidden and the
    // coroutine ends.
    if (!data || data->endTimeBP() < 0) {
        if (objLimitTime) objLimitTime->SetActive(false);
        co_return;
    }
    if (objLimitTime) objLimitTime->SetActive(true);
    const DateTime end = DateTime::FromFileTimeUtc(data->endTimeBP());
    GlobalInfo::endTimeBP = end;
    for (;;) {
        const DateTime now = UtcNow();
        // At the exact end the menu still shows "0h : 0m"; the season closes on the first tick
        // after it.
        if (now > end) {
            // The record is fetched again because time has passed since the coroutine began. The
            // grand reward is flagged as claimed here without any payout.
            if (GameData* d = Record()) {
                d->SetCanShowBP_New(false);
                d->SetIsClaimedGrandRewardBP(true);
            }
            co_return;
        }
        if (textLimitTime) textLimitTime->SetText(LimitText(end - now));
        co_await engine::WaitSeconds(1.0f);
    }
}

void BattlePassMenuNew::OnInfo() {
    AudioManager::Play(MenuSoundIndex::CLICK);
    if (!imgContentInfo) return;
    engine::GameObject* panel = imgContentInfo->GetGameObject();
    // Ends the run of an earlier tap, on the panel and on its canvas group, so that an old
    // fade-out cannot hide the panel just reopened.
    engine::Tweens::Kill(panel);
    engine::Tweens::Kill(imgContentInfo.Get());
    engine::Transform& t = panel->GetTransform();
    t.SetLocalScale(glm::vec3(0.0f));
    imgContentInfo->SetAlpha(0.0f);
    auto grow = engine::Tweens::Scale(t, 1.1f, 0.2f);
    grow->SetEase(engine::Ease::OutBack);
    auto settle = engine::Tweens::Scale(t, 1.0f, 0.2f);
    settle->SetEase(engine::Ease::OutBack);
    auto fadeIn = engine::UiTweens::Fade(*imgContentInfo, 1.0f, 0.3f);
    fadeIn->SetEase(engine::Ease::Linear);
    auto fadeOut = engine::UiTweens::Fade(*imgContentInfo, 0.0f, 0.3f);
    fadeOut->SetEase(engine::Ease::Linear);
    // One sequence, so the next tap kills all of it at once.
    auto sequence = engine::Tweens::NewSequence(panel);
    // Grow runs from 0 to 0.2 s and settle to 0.4 s, while the fade-in covers 0 to 0.3 s. The
    // fade-out starts at 3.3 s, so the panel is fully opaque for 3 seconds and gone at 3.6 s.
    sequence->Append(grow).Append(settle).Insert(0.0f, fadeIn).Insert(3.3f, fadeOut);
}

void BattlePassMenuNew::OnBack() {
    // A second tap during the hide animation would pop twice. Init clears the flag at the next
    // opening.
    if (mLeaving) return;
    mLeaving = true;
    AudioManager::Play(MenuSoundIndex::BACK);
    engine::Ref<BattlePassMenuNew> self(this);
    eventAnimator.PlayAnimHide(
        [self] {
            if (!self) return;
            GameAds::ShowBannerAds(false, 0);
            // Moved out before Pop, so the action runs once and no longer depends on the menu's
            // state afterwards.
            UIAction action = std::exchange(self->mAction, UIAction{});
            self->Pop();
            // A failure to open the hub is logged and swallowed, so the follow-up action below
            // still runs.
            try {
                CanvasManager::Push(GlobalInfo::UIEditHeroMenu);
            } catch (const std::exception& e) {
                engine::Log::Error("battle pass: cannot open the hub: ", e.what());
            }
            if (action) action();
            else GlobalInfo::CheckShowAdsInterGoToMenu();
        },
        true);
}
