#pragma once
// A pack-of-the-day layout with one group per item.
#include "economy/offers/OfferTime.h"

class Offer_Reward7 : public OfferTime {
public:
    void InitData(LevelOfferInfo& offer) override;
};
