#pragma once
// The pack shown on one day of the offer-pack cycle.
#include <string>

#include "engine/data/Reflect.h"

struct ShowOfferInfo {
    std::string packageName;
    bool canShowPriceAds = false;

    KF_FIELDS(ShowOfferInfo, packageName, canShowPriceAds)
};
