/*
 * Caches whether one ad unit is ready and since when. IsAvailable refreshes the answer through the
 * typed query when it is old enough, while OnAdAvailabilityUpdate lets a download result set it
 * directly.
 */
#include "services/ads/AdStatusHandler.h"

#include "engine/core/Time.h"

namespace KFramework::Ads {

bool AdStatusHandler::Query() {
    switch (mType) {
    case AdsType::Banner: return BannerAdAvailable();
    case AdsType::Interstitial: return InterstitialAdAvailable();
    case AdsType::RewardedVideo: return RewardAdAvailable();
    case AdsType::InterstitialRewardedVideo: return InterstitialRewardAdAvailable();
    case AdsType::OfferWall: return OfferWallAvailable();
    case AdsType::AppOpen: return AppOpenAdAvailable();
    default: return false;
    }
}

bool AdStatusHandler::IsAvailable(float safeTime) {
    const double now = engine::Time::GetTime();
    const double interval = mAvailable ? 5.0 : 1.0;
    if (now - mLastCheckTime > interval) {
        const bool answer = Query();
        // An unchanged answer moves only the check time. Going through the update would restart
        // the safe time at each check. A unit ready at 10 with a safe time of 3 is offered from
        // 13.
        if (answer == mAvailable) mLastCheckTime = now;
        else OnAdAvailabilityUpdate(answer);
    }
    return mAvailable && now >= mAdAvailableTime + safeTime;
}

void AdStatusHandler::OnAdAvailabilityUpdate(bool available) {
    const double now = engine::Time::GetTime();
    mLastCheckTime = now;
    mAvailable = available;
    mAdAvailableTime = available ? now : MaxAvailableTime;
}

void AdStatusHandler::ForceCheckAvailable() { OnAdAvailabilityUpdate(Query()); }

} // namespace KFramework::Ads
