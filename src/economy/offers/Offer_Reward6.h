#pragma once
// A pack-of-the-day layout with one group and a try-on: a rewarded ad lets the player wear the offer's part
// in the next fight (the hub tries it on when the popup has closed).
#include "economy/offers/OfferTime.h"

class Offer_Reward6 : public OfferTime {
public:
    engine::Ref<engine::ui::Button> buttonTrial;
    KF_FIELDS_DERIVED(Offer_Reward6, OfferTime, buttonTrial)

    // Set by a watched try-on ad; the hub's return chain reads and clears it.
    inline static bool needDelay = false;
    static void ResetForTests() { needDelay = false; }

    void InitData(LevelOfferInfo& offer) override;
    void OnTrial();

protected:
    void Awake() override;
};
