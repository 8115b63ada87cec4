#pragma once
// The part offer: a small shop of parts, each sold for coins or for one rewarded ad, and a board that gives
// 100 to 500 coins for a rewarded ad while some slot sells for coins.
#include <vector>

#include "economy/offers/BaseOfferUI.h"
#include "economy/offers/OfferPartShopItem.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class Offer_PartOfferUI : public BaseOfferUI {
public:
    engine::Ref<engine::ui::Button> buttonGet;
    engine::Ref<engine::ui::Text> textCoinAds;
    std::vector<engine::Ref<OfferPartShopItem>> offerPartShopItem;
    KF_FIELDS_DERIVED(Offer_PartOfferUI, BaseOfferUI, buttonGet, textCoinAds, offerPartShopItem)

    int amount = 1150;

    void InitData(LevelOfferInfo& offer) override;
    void OnGetCoins();
    // Every slot selling that part is sold.
    void MarkSold(int partId);
    bool BoardShown() const;

protected:
    void Awake() override;
};
