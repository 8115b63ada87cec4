#pragma once
// What the fight asks of the rewards side in the running game: the boosters chosen for the battle come from
// the daily-reward manager; a rewarded ad for the ultimate goes to the ads layer's rewarded flow.
#include "fight/FightServices.h"

class FightRewardsLive : public IFightRewards {
public:
    bool GetStatusBooster(int index) const override;
    void ShowRewardAds(const std::string& place, const std::string& reason, std::function<void()> success,
                       std::function<void()> miss) override;
};
