#pragma once
// The pack-of-the-day panel of the offer popup: the offer's items in its reward groups and today's pack of
// the offer's 7-day cycle, which rewarded ads claim during the watch-ads promotion ("FREE" and the ads watched
// out of the pack's price). A claim grants the pack, shows what it gave in the popup's claim strip and ends
// the hub's main offer.
#include <string>
#include <vector>

#include "data/record/ShopPackCatalogue.h"
#include "economy/offers/BaseOfferUI.h"
#include "economy/offers/TimeGroup.h"
#include "economy/rewards/Reward_Group.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class OfferTime : public BaseOfferUI {
public:
    engine::Ref<TimeGroup> timeGroup;
    engine::Ref<engine::ClipPlayer> animation;
    int animIndex = 0;
    engine::Ref<engine::ui::Button> buttonBuyAds;
    engine::Ref<engine::ui::Text> textPriceAds;
    std::vector<engine::Ref<Reward_Group>> RewardGroup;
    bool isUseCountdown = false;
    KF_FIELDS_DERIVED(OfferTime, BaseOfferUI, timeGroup, animation, animIndex, buttonBuyAds, textPriceAds, RewardGroup,
                      isUseCountdown)

    LevelOfferInfo* levelOfferInfo = nullptr;
    std::vector<OfferRewardInfoItem> rewards; // the entries the groups show

    bool canShowAdsPack() const { return mCanShowAdsPack; }
    const std::string& packageName() const { return mPackageName; }
    const ShopPackInfo* packageInfo() const;

    void Show() override;
    void InitData(LevelOfferInfo& offer) override;
    void OnCloseClick() override;
    engine::Routine CRApply(std::vector<OfferRewardInfoItem> entries, eUnlockType unlockType) override;
    void OnBuyAds();
    void UpdatePriceText();
    std::string ClipName(const char* what) const;

protected:
    void Awake() override;
    // The groups show the offer's items from group `first` on; groups past the items are hidden.
    void ShowItems(LevelOfferInfo& offer, size_t groups);

private:
    engine::Routine CRCloseAfterClip();
    bool mCanShowAdsPack = false;
    std::string mPackageName;
    bool mClosing = false;
};
