#pragma once
// A whole hero dressed in its own parts (Reward_Char rebuilds it on every SetData; Reward_Char_New keeps its
// model and re-dresses it). The entry's value is the hero's character id.
#include "economy/rewards/RewardModelCard.h"

class Reward_Char : public RewardModelCard {
public:

    void SetData(const OfferRewardInfoItem& entry) override;
};
