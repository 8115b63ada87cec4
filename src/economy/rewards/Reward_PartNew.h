#pragma once
// One part as worn on an empty rig: the daily gifts, the battle-pass gifts, the fight gift and the offers show
// a part through it. SetData takes a Part entry (value: the part id) and picks the part's placement record
// (`Placement()`): the part's own record among the special parts, else the first record of its type (of
// weapon arms for a weapon part, of animal parts for an "other" part).
#include <optional>

#include "data/tables/ConfigPosAndSizePartUI.h"
#include "economy/rewards/RewardModelCard.h"

class Reward_PartNew : public RewardModelCard {
public:

    void SetData(const OfferRewardInfoItem& entry) override;
    const std::optional<ConfigPosAndSizePartUIRecord>& Placement() const { return mPlacement; }

    // The placement rule on its own.
    static const ConfigPosAndSizePartUIRecord* FindPlacement(const ConfigPosAndSizePartUI& table, const ConfigPart& part);

protected:
    void Awake() override;

private:
    std::optional<ConfigPosAndSizePartUIRecord> mPlacement;
};
