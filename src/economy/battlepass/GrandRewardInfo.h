#pragma once
// The battle pass's grand reward: its picture, its entries and the rewarded-ad claim button. The button shows
// when every gift of the season is claimed and the grand reward is not, or while a big-boss victory is
// fresh and its grand reward has not been taken in it.
#include <vector>

#include "data/record/RewardData.h"
#include "economy/battlepass/GrandRewardGiftTypeInfo.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/ui/BaseUIComp.h"

class GrandRewardInfo : public KFramework::BaseUIComp {
public:
    engine::Ref<engine::ui::Image> imgGrandReward;
    std::vector<engine::Ref<GrandRewardGiftTypeInfo>> arrayGiftBPItem;
    engine::Ref<engine::ui::Button> buttonClaimAds;
    KF_FIELDS(GrandRewardInfo, imgGrandReward, arrayGiftBPItem, buttonClaimAds)

    void SetData(const std::string& sprite, const std::vector<RewardData>& entries);
    // The button rule, on its own.
    static bool CanClaimGrand();
    void CheckShowButtonClaimGrand();
    bool ButtonShown() const;
};
