#pragma once
// One gift of a daily reward day or a daily task row: a coin pile with its amount and/or a part. A part the
// player owns is shown as its alternative (coins) until the gift is claimed.
#include <vector>

#include "data/record/RewardData.h"
#include "economy/rewards/Reward_PartNew.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/BaseUIComp.h"

class GiftItem : public KFramework::BaseUIComp {
public:
    engine::Ref<engine::GameObject> objAreaGold;
    std::vector<engine::Ref<engine::GameObject>> arrayImgGold;
    engine::Ref<engine::ui::Text> textAmountGold;
    engine::Ref<Reward_PartNew> objAreaPart;
    engine::Ref<engine::ui::Image> imgPart;
    engine::Ref<engine::GameObject> flareEffect;
    engine::Ref<engine::GameObject> imgGlow;
    KF_FIELDS(GiftItem, objAreaGold, arrayImgGold, textAmountGold, objAreaPart, imgPart, flareEffect, imgGlow)

    RewardData rewardGold;
    RewardData rewardPart;
    RewardData alternativeReward;
    bool isHavePart = false;

    void SetData(const RewardData& gold, const RewardData& part, const RewardData& alternative);
    // An owned part prize shows its alternative's coins instead (decided once, until isHavePart is cleared).
    void CheckPart();
    void SetTextAmountGold();
    // Once claimed, an owned part shows as the part again.
    void UpdatePartClaimed(bool claimed);
    // A task row's glow and flare: a part not yet owned shines until claimed, anything else while ready.
    void UpdateUI(bool claimed, bool ready);
    void ShowAttention(bool on);
    // The images that turn grey once claimed: the part picture and the coin piles.
    std::vector<engine::ui::Image*> GreyImages() const;
};
