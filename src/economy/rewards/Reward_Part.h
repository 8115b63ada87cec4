#pragma once
// One part on its own (the entry's value is the part id), drawn by the card's part model in the part's menu
// pose.
#include "economy/rewards/RewardModelCard.h"

class Reward_Part : public RewardModelCard {
public:
    void SetData(const OfferRewardInfoItem& entry) override;
};
