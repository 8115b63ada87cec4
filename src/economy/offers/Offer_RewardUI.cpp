/*
 * Deals an offer's prizes out to boxes in a fixed order. InitData gives each box its entry and
 * sorts pointers to those entries into rewards; GetRewardItem hands them out one at a time, and
 * OnClaim counts them until the panel can close. The pointers lead into the offer's record, so its
 * items must stay in place while the panel is in use.
 */
#include "economy/offers/Offer_RewardUI.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(Offer_RewardUI)

void Offer_RewardUI::InitData(LevelOfferInfo& offer) {
    BaseOfferUI::InitData(offer);
    rewardIndex = 0;
    countClaim = 0;
    rewards.clear();
    // Boxes beyond the offer's items are hidden.
    mBoxes = static_cast<int>(std::min(items.size(), offer.items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i]) continue;
        const bool used = static_cast<int>(i) < mBoxes;
        items[i]->GetGameObject()->SetActive(used);
        if (!used) continue;
        if (OfferRewardInfoItem* entry = items[i]->SetData(offer.items[i], type, this)) {
            // A missing percent counts 0.
            entry->percent = i < offer.percents.size() ? offer.percents[i] : 0;
            rewards.push_back(entry);
        }
    }
    // The stable sort keeps box order among equal percents: 10, 50, 50 come out as second, third,
    // first.
    std::stable_sort(rewards.begin(), rewards.end(),
                     [](const OfferRewardInfoItem* a, const OfferRewardInfoItem* b) { return a->percent > b->percent; });
    engine::GameObject* holder = best ? best->GetGameObject()->Parent() : nullptr;
    const OfferRewardInfoItem* pick = nullptr;
    for (const auto* e : rewards)
        if (e->rewardType == OfferRewardType::Part) {
            pick = e;
            break;
        }
    // Without a part the largest coin prize is shown; on equal amounts the one handed out earlier
    // stays.
    if (!pick)
        for (const auto* e : rewards)
            if (e->rewardType == OfferRewardType::Coin && (!pick || e->intValue() > pick->intValue())) pick = e;
    if (holder) holder->SetActive(pick != nullptr);
    mBest.rewards.clear();
    if (pick && best) {
        mBest.rewards = {*pick};
        best->SetData(mBest, false);
    }
    if (offer.isFreeFirstItem)
        for (int i = 0; i < mBoxes; ++i) items[static_cast<size_t>(i)]->SetFreeState();
}

// Moves rewardIndex on with each call, so call it once per opened box.
OfferRewardInfoItem* Offer_RewardUI::GetRewardItem() {
    if (rewardIndex < 0 || static_cast<size_t>(rewardIndex) >= rewards.size()) return nullptr;
    return rewards[static_cast<size_t>(rewardIndex++)];
}

void Offer_RewardUI::EndFreeState() {
    for (int i = 0; i < mBoxes; ++i)
        if (BestPrizeItem* box = items[static_cast<size_t>(i)].Get(); box && !box->isClaimed) box->SetAdsState();
}

void Offer_RewardUI::OnClaim() {
    ++countClaim;
    // The count grows by one per claim, so the equality presses close once per showing.
    if (countClaim == mBoxes && buttonClose) buttonClose->Press();
    EndFreeState();
}
