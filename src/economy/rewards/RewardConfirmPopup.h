#pragma once
// "Popup/RewardConfirmPopup": confirms one offer prize that has been granted. Get flies the coins of a Coin
// prize to the counter, closes the popup and runs the callback.
#include <string>

#include "data/tables/LevelOfferInfo.h"
#include "economy/rewards/Reward_Group.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/ui/BaseUIMenu.h"
#include "framework/ui/OpenOrHideByAnimator.h"

class RewardConfirmPopup : public KFramework::BaseUIMenu {
public:
    inline static const std::string Identifier = "Popup/RewardConfirmPopup";

    KFramework::OpenOrHideByAnimator eventAnimator;
    engine::Ref<engine::ui::Text> textRewardAlternativeGold;
    engine::Ref<engine::ui::Button> buttonGet;
    engine::Ref<Reward_Group> rewardGroup;
    KF_FIELDS_DERIVED(RewardConfirmPopup, KFramework::BaseUIMenu, eventAnimator, textRewardAlternativeGold, buttonGet,
                      rewardGroup)

    // [entry (OfferRewardInfoItem), callback (UIAction, optional)].
    void Init(const KFramework::OptionalInitParams& initParams) override;
    void OnGet();
    const OfferRewardInfoItem& Shown() const { return _info.rewards.empty() ? mEmpty : _info.rewards.front(); }

protected:
    void Awake() override;

private:
    OfferRewardInfo _info;
    KFramework::UIAction _callback;
    OfferRewardInfoItem mEmpty;
    bool mClosing = false;
};
