#pragma once
// One closed prize box of the prize-box offer: opened for a rewarded ad (or free), it reveals the owner's
// next prize in hand-out order, grants it and reports to the owner (after the coin flight for coins, half a
// second later otherwise).
#include "data/tables/LevelOfferInfo.h"
#include "economy/coins/TopBar.h"
#include "economy/rewards/Reward_Group.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "framework/ui/BaseUIComp.h"

class Offer_RewardUI;

class BestPrizeItem : public KFramework::BaseUIComp {
public:
    engine::Ref<TopBar> topBar;
    engine::Ref<engine::GameObject> check;
    engine::Ref<engine::ui::Button> buttonAds;
    engine::Ref<engine::ui::Button> buttonFree;
    engine::Ref<::Reward_Group> Reward_Group;
    engine::Ref<engine::GameObject> reward;
    engine::Ref<engine::GameObject> rewardBox;
    engine::ui::Color colorReadyToClaim{1.0f, 1.0f, 1.0f, 1.0f};
    engine::ui::Color colorClaimed{0.6f, 0.6f, 0.6f, 1.0f};
    engine::Ref<engine::ui::Image> bg;
    KF_FIELDS(BestPrizeItem, topBar, check, buttonAds, buttonFree, Reward_Group, reward, rewardBox, colorReadyToClaim,
              colorClaimed, bg)

    bool isClaimed = false;
    OfferRewardInfoItem* rewardData = nullptr;
    engine::Ref<Offer_RewardUI> ownerPopup;
    PopupType mPoppupType = PopupType::NONE;

    OfferRewardInfoItem* SetData(OfferRewardInfo& item, PopupType type, Offer_RewardUI* owner);
    void SetAdsState();
    void SetFreeState();
    void Claim();
    void OnAds();
    bool IsFree() const { return buttonFree && buttonFree->GetGameObject()->ActiveSelf(); }

protected:
    void Awake() override;

private:
    engine::Routine CRReportLater();
    OfferRewardInfo mShown; // what the box shows once opened
};
