#pragma once
// A unit of the mediation adapter: its typed queries ask the ad service whether the unit's ad is ready
// (a banner answers its cached state; interstitial-rewarded and offerwall ads do not exist there).
#include "services/ads/AdStatusHandler.h"

namespace KFramework::Ads {

class MediationAdStatusHandler : public AdStatusHandler {
public:
    using AdStatusHandler::AdStatusHandler;

    bool BannerAdAvailable() override { return _Available(); }
    bool InterstitialAdAvailable() override;
    bool RewardAdAvailable() override;
    bool AppOpenAdAvailable() override;
};

} // namespace KFramework::Ads
