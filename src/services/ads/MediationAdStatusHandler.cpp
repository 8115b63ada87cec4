/*
 * Answers whether a unit's interstitial, rewarded or app-open ad can be shown by asking the ad
 * service anew on each call, keyed by the unit's id, so no cached flag decides it.
 */
#include "services/ads/MediationAdStatusHandler.h"

#include "engine/platform/AdMediation.h"
#include "engine/platform/PlatformServices.h"

namespace KFramework::Ads {

bool MediationAdStatusHandler::InterstitialAdAvailable() {
    return engine::PlatformServices::GetAds().IsReady(engine::AdFormat::Interstitial, _Id());
}

bool MediationAdStatusHandler::RewardAdAvailable() {
    return engine::PlatformServices::GetAds().IsReady(engine::AdFormat::Rewarded, _Id());
}

bool MediationAdStatusHandler::AppOpenAdAvailable() {
    return engine::PlatformServices::GetAds().IsReady(engine::AdFormat::AppOpen, _Id());
}

} // namespace KFramework::Ads
