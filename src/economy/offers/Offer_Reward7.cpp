/*
 * Fills a pack panel, letting ShowItems use as many items as there are reward groups.
 */
#include "economy/offers/Offer_Reward7.h"

#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(Offer_Reward7)

void Offer_Reward7::InitData(LevelOfferInfo& offer) {
    OfferTime::InitData(offer);
    ShowItems(offer, RewardGroup.size());
    UpdatePriceText();
}
