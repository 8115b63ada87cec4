#pragma once
// A pack-of-the-day layout with one group (the offer's first item) and the offer's title.
#include "economy/offers/OfferTime.h"
#include "framework/ui/widgets/LocalizedText.h"

class Offer_Reward4 : public OfferTime {
public:
    engine::Ref<engine::ui::Text> textName;
    KF_FIELDS_DERIVED(Offer_Reward4, OfferTime, textName)

    void InitData(LevelOfferInfo& offer) override;
};
