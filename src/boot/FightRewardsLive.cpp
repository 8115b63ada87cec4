#include "boot/FightRewardsLive.h"

#include "economy/DailyRewardManager.h"
#include "engine/core/Log.h"

bool FightRewardsLive::GetStatusBooster(int index) const {
    DailyRewardManager* daily = DailyRewardManager::I();
    return daily != nullptr && daily->GetStatusBooster(index);
}

void FightRewardsLive::ShowRewardAds(const std::string& place, const std::string& reason,
                                     std::function<void()> /*success*/, std::function<void()> miss) {
    if (!mToldNoAds) engine::Log::Info("ads: no rewarded ad for ", place, " (", reason, "): the ad flows are not built yet");
    mToldNoAds = true;
    if (miss) miss();
}
