/*
 * Redraws one grand-reward entry from its stored reward, switching the coin holder, the booster
 * holder and the booster pictures by reward type.
 */
#include "economy/battlepass/GrandRewardGiftTypeInfo.h"

#include "economy/rewards/RewardRules.h"
#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(GrandRewardGiftTypeInfo)

void GrandRewardGiftTypeInfo::UpdateUI() {
    if (textAmount) textAmount->SetText("+" + std::to_string(rewardData._Amount));
    if (holderCurrency) holderCurrency->SetActive(rewardData._Type == RewardType::COIN);
    const auto kind = RewardRules::BoosterOf(rewardData._Type);
    mBoosterType = kind.value_or(BoosterType::None);
    if (holderBooster) holderBooster->SetActive(kind.has_value());
    // Element i stands for the BoosterType with value i; without a booster kind they are all
    // switched off.
    for (size_t i = 0; i < arrayImgBooster.size(); ++i)
        if (arrayImgBooster[i]) arrayImgBooster[i]->SetActive(kind && static_cast<int>(i) == int(*kind));
}
