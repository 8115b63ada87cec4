/*
 * Forwards the fight's reward requests to the daily-reward manager and GameAds, keeping no state
 * of its own; without a manager, every booster reads as off.
 */
#include "boot/FightRewardsLive.h"

#include "economy/DailyRewardManager.h"
#include "services/GameAds.h"

bool FightRewardsLive::GetStatusBooster(int index) const {
    DailyRewardManager* daily = DailyRewardManager::I();
    return daily != nullptr && daily->GetStatusBooster(index);
}

void FightRewardsLive::ShowRewardAds(const std::string& place, const std::string& reason, std::function<void()> success,
                                     std::function<void()> miss) {
    GameAds::ShowRewardAds(place, reason, std::move(success), std::move(miss));
}
