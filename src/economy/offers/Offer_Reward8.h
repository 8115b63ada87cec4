#pragma once
// Offer_Reward7's layout with a text of its own (set in the template).
#include "economy/offers/Offer_Reward7.h"

class Offer_Reward8 : public Offer_Reward7 {
public:
    engine::Ref<engine::ui::Text> textTimeValue;
    KF_FIELDS_DERIVED(Offer_Reward8, Offer_Reward7, textTimeValue)
};
