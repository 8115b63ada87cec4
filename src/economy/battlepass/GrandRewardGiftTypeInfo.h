/*
 * Holds one reward and the widgets that show it; SetData only stores the reward, so the picture
 * changes when UpdateUI runs after it.
 */
#pragma once
// One entry of the battle pass's grand reward: "+amount" with a coin or booster picture.
#include <vector>

#include "data/record/RewardData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/BaseUIComp.h"

class GrandRewardGiftTypeInfo : public KFramework::BaseUIComp {
public:
    engine::Ref<engine::ui::Text> textAmount;
    engine::Ref<engine::GameObject> holderCurrency;
    engine::Ref<engine::ui::Image> imgRewardCoin;
    engine::Ref<engine::GameObject> holderBooster;
    // Indexed by the numeric BoosterType value, so the objects must be listed in that order.
    std::vector<engine::Ref<engine::GameObject>> arrayImgBooster;
    KF_FIELDS(GrandRewardGiftTypeInfo, textAmount, holderCurrency, imgRewardCoin, holderBooster, arrayImgBooster)

    RewardData rewardData;
    // Derived from rewardData by UpdateUI; None when the reward is not a booster.
    BoosterType mBoosterType = BoosterType::None;

    void SetData(const RewardData& reward) { rewardData = reward; }
    void UpdateUI();
};
