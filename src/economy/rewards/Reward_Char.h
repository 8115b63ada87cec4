#pragma once
// A whole hero dressed in its own parts, drawn by the card's hero model (a fresh copy of the hero's model for
// every SetData). The entry's value is the hero's character id.
#include "economy/rewards/RewardModelCard.h"

class Reward_Char : public RewardModelCard {
public:
    void SetData(const OfferRewardInfoItem& entry) override;
};
