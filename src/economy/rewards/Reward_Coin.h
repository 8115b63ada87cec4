#pragma once
// Shows a coin amount in its rich label and its plain label (either may be absent).
#include "economy/rewards/BaseRewardUI.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class Reward_Coin : public BaseRewardUI {
public:
    engine::Ref<engine::ui::Text> textRich;
    engine::Ref<engine::ui::Text> textPlain;
    KF_FIELDS_DERIVED(Reward_Coin, BaseRewardUI, textRich, textPlain)

    void SetData(const OfferRewardInfoItem& entry) override;
};
