#pragma once
// The prize-box offer: closed boxes opened one by one, for a rewarded ad each (the first free when the offer
// says so); the prizes come out in the order of the offer's percents, highest first, whichever box is opened.
// The panel closes itself when the last box has been opened.
#include <vector>

#include "economy/offers/BaseOfferUI.h"
#include "economy/offers/BestPrizeItem.h"
#include "economy/rewards/Reward_Group.h"
#include "engine/core/Ref.h"

class Offer_RewardUI : public BaseOfferUI {
public:
    std::vector<engine::Ref<BestPrizeItem>> items;
    engine::Ref<Reward_Group> best;
    KF_FIELDS_DERIVED(Offer_RewardUI, BaseOfferUI, items, best)

    int countClaim = 0;
    int rewardIndex = 0;
    std::vector<OfferRewardInfoItem*> rewards; // entries of the offer's own record, in hand-out order

    void InitData(LevelOfferInfo& offer) override;
    void OnClaim();
    // The next prize in hand-out order, or null when every prize is out.
    OfferRewardInfoItem* GetRewardItem();
    // The first box was opened free: the others cost an ad.
    void EndFreeState();
    int BoxCount() const { return mBoxes; }
    // The prize the panel shows as its best (a part, else the largest coins), or null.
    const OfferRewardInfoItem* BestPrize() const { return mBest.rewards.empty() ? nullptr : &mBest.rewards[0]; }

private:
    OfferRewardInfo mBest;
    int mBoxes = 0;
};
