/*
 * Finds the gift configured for the next story level, shows it in the holder of its kind and
 * grants it after a rewarded ad. UpdateUI resolves `config` into rewardData, and the ad callback
 * grants that resolved value. The canShowFightGift flag gates both the lookup and the grant.
 */
#include "economy/gifts/FightGiftInfo.h"

#include <exception>

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "economy/rewards/RewardRules.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "services/GameAds.h"
#include "services/tracking/GameTracking.h"

KF_REGISTER_COMPONENT(FightGiftInfo)

namespace {
template <class View> void Show(const engine::Ref<View>& view, bool on) {
    if (view) view->GetGameObject()->SetActive(on);
}
} // namespace

const ConfigFightGiftRecord* FightGiftInfo::FindGiftForNextLevel() {
    const GameData* data = GameData::I();
    if (!data || !data->IsLoaded() || !data->canShowFightGift() || !ConfigDataManager::configFightGift) return nullptr;
    // With story progress 4 the row of level 5 is wanted, and the first match wins. The returned
    // pointer points into the table's records.
    const int next = data->GetStoryModeProgress() + 1;
    for (const auto& row : ConfigDataManager::configFightGift->records)
        if (row.level == next) return &row;
    return nullptr;
}

void FightGiftInfo::UpdateUI() {
    if (!config) return;
    rewardData = config->rewardData;
    Show(holderRewardPart, false);
    Show(holderRewardCoin, false);
    Show(holderRewardBooster, false);
    mBoosterType = BoosterType::None;
    // An owned part is swapped for the alternative reward here. The kind tests below are separate
    // ifs, not else branches, so that the alternative still reaches its coin or booster holder.
    if (rewardData._Type == RewardType::PART) {
        if (RewardRules::OwnsPart(rewardData._Amount)) {
            rewardData = config->rewardDataAlternative;
        } else {
            Show(holderRewardPart, true);
            if (holderRewardPart) holderRewardPart->SetData(RewardRules::PartEntry(rewardData._Amount));
        }
    }
    if (rewardData._Type == RewardType::COIN) {
        Show(holderRewardCoin, true);
        if (holderRewardCoin) holderRewardCoin->SetData(RewardRules::Entry(OfferRewardType::Coin, std::to_string(rewardData._Amount)));
    }
    if (const auto kind = RewardRules::BoosterOf(rewardData._Type)) {
        mBoosterType = *kind;
        Show(holderRewardBooster, true);
        if (holderRewardBooster) holderRewardBooster->SetData(RewardRules::Entry(OfferRewardType::Booster, RewardRules::BoosterName(*kind)));
    }
}

void FightGiftInfo::OnRewardGift(std::function<void()> eventSuccessAds, std::function<void()> eventMissAds,
                                 std::function<void()> eventCustomMissAds) {
    GameData* data = GameData::I();
    // A second tap after the gift was taken grants nothing.
    if (!data || !data->IsLoaded() || !data->canShowFightGift() || !config) return;
    engine::Ref<FightGiftInfo> self(this);
    GameAds::ShowRewardAds(
        Location, AdsItem,
        [self, success = std::move(eventSuccessAds)] {
            // The ad ends some time after the tap, so the panel, the save and the flag are all
            // checked again.
            GameData* d = GameData::I();
            if (!self || !d || !d->canShowFightGift()) return;
            self->UpdateUI(); // the part may have been won meanwhile
            const RewardData reward = self->rewardData;
            // Cleared before the grant, so a second callback stops at the check above.
            d->SetCanShowFightGift(false);
            // For a part, `success` is handed to the popup. Otherwise it runs before the grant, so
            // a ClaimReward that throws is logged and does not hold back the next step.
            if (reward._Type == RewardType::PART) {
                GlobalInfo::EventShowRewardPopup({reward}, Reason, Location, success, true, true, true);
            } else {
                if (success) success();
                try {
                    d->ClaimReward(reward._Type, reward._Amount, Reason, Location);
                } catch (const std::exception& e) {
                    engine::Log::Error("fight gift: not granted: ", e.what());
                }
            }
            GameTracking::TrackFightGift(reward._Type);
        },
        std::move(eventMissAds), std::move(eventCustomMissAds));
}
