/*
 * Fills a one-group pack panel and shows the offer's translated description in capitals as its
 * title.
 */
#include "economy/offers/Offer_Reward4.h"

#include <algorithm>
#include <cctype>

#include "engine/data/ComponentRegistry.h"
#include "engine/localization/Localization.h"

KF_REGISTER_COMPONENT(Offer_Reward4)

void Offer_Reward4::InitData(LevelOfferInfo& offer) {
    OfferTime::InitData(offer);
    ShowItems(offer, 1);
    if (textName) {
        std::string name = engine::Localization::I().GetTranslation(offer.description);
        // toupper is undefined for negative values, so the lambda takes each byte as unsigned
        // char.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::toupper(c)); });
        textName->SetText(name);
    }
    UpdatePriceText();
}
