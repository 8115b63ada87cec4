#pragma once
// "Popup/NotCoinPopup": 50 free coins for a rewarded ad (80 on the game's first free-coin ad), opened by the
// coin bar's plus button and whenever a coin spend fails. Push with [action] or nothing; the action runs when
// the popup closes, after an ad or without one (no thanks or the back key).
#include <string>

#include "data/record/RewardData.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/ui/BaseUIMenu.h"
#include "framework/ui/OpenOrHideByAnimator.h"

class NotCoinPopup : public KFramework::BaseUIMenu {
public:
    inline static const std::string Identifier = "Popup/NotCoinPopup";

    KFramework::OpenOrHideByAnimator eventAnimator;
    engine::Ref<engine::ui::Text> textReward;
    engine::Ref<engine::GameObject> areaBonus;
    engine::Ref<engine::ui::Text> textBonus;
    engine::Ref<engine::ui::Button> buttonRewardAds;
    engine::Ref<engine::ui::Button> buttonNoThanks;
    KF_FIELDS_DERIVED(NotCoinPopup, KFramework::BaseUIMenu, eventAnimator, textReward, areaBonus, textBonus,
                      buttonRewardAds, buttonNoThanks)

    RewardData _currentReward{RewardType::COIN, 50};

    void Init(const KFramework::OptionalInitParams& initParams) override;
    void OnRewardAds();
    void OnNoThanks();
    void HandleSafeChoice() override { OnNoThanks(); }

protected:
    void Awake() override;

private:
    void Close();
    KFramework::UIAction mAction;
    bool mClosing = false;
};
