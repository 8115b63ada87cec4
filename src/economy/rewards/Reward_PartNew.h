#pragma once
// One part as worn on an empty rig: the daily gifts, the battle-pass gifts, the fight gift and the offers show
// a part through it. SetData takes a Part entry (value: the part id); the card's part model wears it in the
// part's menu pose (the rig's part view picks the pose).
#include "economy/rewards/RewardModelCard.h"

class Reward_PartNew : public RewardModelCard {
public:
    void SetData(const OfferRewardInfoItem& entry) override;

protected:
    void Awake() override;
};
