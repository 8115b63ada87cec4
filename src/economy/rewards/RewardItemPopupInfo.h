#pragma once
// One slot of the reward popup: a coin pile with its amount, a part, a hero, or a booster with its count.
#include <vector>

#include "data/record/RewardData.h"
#include "economy/rewards/Reward_Char_New.h"
#include "economy/rewards/Reward_PartNew.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "framework/ui/BaseUIComp.h"

class RewardItemPopupInfo : public KFramework::BaseUIComp {
public:
    engine::Ref<engine::GameObject> areaRewardGold;
    std::vector<engine::Ref<engine::GameObject>> arrayImgGold;
    engine::Ref<engine::ui::Text> textRewardGold;
    engine::Ref<Reward_PartNew> areaRewardPart;
    engine::Ref<Reward_Char_New> areaRewardChar;
    engine::Ref<engine::GameObject> areaRewardBooster;
    std::vector<engine::Ref<engine::GameObject>> arrayImgBooster; // one per booster kind
    engine::Ref<engine::ui::Text> texAmountBooster;
    KF_FIELDS(RewardItemPopupInfo, areaRewardGold, arrayImgGold, textRewardGold, areaRewardPart, areaRewardChar,
              areaRewardBooster, arrayImgBooster, texAmountBooster)

    RewardData rewardData;
    BoosterType _boosterType = BoosterType::None;

    void SetData(const RewardData& reward) { rewardData = reward; }
    // Shows the reward's area and adds one to `counter` for every area switched on (none for diamonds,
    // custom rewards, dice and None).
    void UpdateUI(int& counter);
    // Ends the part's sway.
    void StopTurning();
};
