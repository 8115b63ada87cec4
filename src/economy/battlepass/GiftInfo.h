#pragma once
// One gift slot of a battle-pass column: coins, a booster, a part or an amount, ready (glowing, with its
// claim button when it has one) once its column is unlocked, grey once claimed.
#include <vector>

#include "data/record/RewardData.h"
#include "economy/rewards/Reward_PartNew.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/BaseUIComp.h"
#include "framework/ui/widgets/LocalizedText.h"

class GiftInfo : public KFramework::BaseUIComp {
public:
    engine::Ref<engine::GameObject> imgGlow;
    engine::Ref<engine::GameObject> holderCurrency;
    std::vector<engine::Ref<engine::GameObject>> arrayImgCurrency;
    engine::Ref<engine::GameObject> holderBooster;
    engine::Ref<KFramework::LocalizedText> textTitleBooster;
    std::vector<engine::Ref<engine::GameObject>> arrayImgBooster;
    engine::Ref<engine::GameObject> holderPart;
    engine::Ref<Reward_PartNew> rewardPart;
    engine::Ref<engine::ui::Text> textAmount;
    engine::Ref<engine::ui::Button> buttonClaim;
    bool isAdsType = false;
    KF_FIELDS(GiftInfo, imgGlow, holderCurrency, arrayImgCurrency, holderBooster, textTitleBooster, arrayImgBooster,
              holderPart, rewardPart, textAmount, buttonClaim, isAdsType)

    int levelDot = -1;
    bool isClaimed = false;
    bool isReadyGift = false;
    RewardData rewardData;
    BoosterType mBoosterType = BoosterType::None;

    void SetData(int column, const RewardData& reward);
    void UpdateUI(bool unlocked);

protected:
    void Awake() override;

private:
    std::vector<engine::ui::Graphic*> mlistImgGray;
};
