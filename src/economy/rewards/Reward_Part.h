#pragma once
// One part mesh on its own, scaled by its slot's record of ConfigCharacters (`scaleAndRotates`).
#include <glm/vec3.hpp>

#include "economy/rewards/RewardModelCard.h"

class Reward_Part : public RewardModelCard {
public:

    void SetData(const OfferRewardInfoItem& entry) override;
    glm::vec3 ModelScale() const { return mScale; }

private:
    glm::vec3 mScale{1.0f};
};
