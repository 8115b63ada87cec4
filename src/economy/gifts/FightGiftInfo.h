#pragma once
// The hub's fight-gift panel, shown in place of the FIGHT button when the next story level has a gift:
// tapping it plays a rewarded ad, grants the gift and starts the fight. A part is shown and granted through
// the reward popup (the fight starts when it closes); coins and boosters are granted at once, no popup.
#include <functional>
#include <optional>

#include "data/record/RewardData.h"
#include "data/tables/ConfigFightGift.h"
#include "economy/rewards/Reward_Booster.h"
#include "economy/rewards/Reward_Coin.h"
#include "economy/rewards/Reward_PartNew.h"
#include "engine/core/Ref.h"
#include "framework/ui/BaseUIComp.h"

class FightGiftInfo : public KFramework::BaseUIComp {
public:
    inline static const std::string Reason = "Reward Fight Gift";
    inline static const std::string Location = "Menu/EditHeroMenu";
    inline static const std::string AdsItem = "Fight Gift";

    engine::Ref<Reward_PartNew> holderRewardPart;
    engine::Ref<Reward_Coin> holderRewardCoin;
    engine::Ref<Reward_Booster> holderRewardBooster;
    KF_FIELDS(FightGiftInfo, holderRewardPart, holderRewardCoin, holderRewardBooster)

    BoosterType mBoosterType = BoosterType::None;
    std::optional<ConfigFightGiftRecord> config; // set by the hub
    RewardData rewardData;

    // The gift row for the next level when the gift may be shown, or null.
    static const ConfigFightGiftRecord* FindGiftForNextLevel();

    void UpdateUI();
    // The hub's fight button: `success` is the hub's next step; the misses go to the ads layer unchanged.
    void OnRewardGift(std::function<void()> eventSuccessAds, std::function<void()> eventMissAds,
                      std::function<void()> eventCustomMissAds);
};
