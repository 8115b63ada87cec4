/*
 * Turns an ad kind into text by a switch, and builds the capital form from that result, so both
 * spellings stay in step.
 */
#include "services/AdsType.h"

#include <algorithm>
#include <cctype>

std::string AdsTypeName(AdsType type) {
    switch (type) {
    case AdsType::Banner: return "Banner";
    case AdsType::Interstitial: return "Interstitial";
    case AdsType::RewardedVideo: return "RewardedVideo";
    case AdsType::InterstitialRewardedVideo: return "InterstitialRewardedVideo";
    case AdsType::OfferWall: return "OfferWall";
    case AdsType::AppOpen: return "AppOpen";
    case AdsType::NUM: return "NUM";
    }
    return std::to_string(static_cast<int>(type));
}

std::string AdsTypeUpperName(AdsType type) {
    std::string name = AdsTypeName(type);
    // The lambda takes unsigned char because toupper is undefined for negative char values.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return name;
}
