#pragma once
// The availability cache of one ad unit. Its times are game seconds: a unit is asked again at most once a
// second while unavailable and once every five seconds while available, and is offered only after it has
// been ready for a safe time.
#include <cfloat>
#include <string>

#include "services/AdsType.h"

namespace KFramework::Ads {

class AdStatusHandler {
public:
    static constexpr double MaxAvailableTime = FLT_MAX;

    AdStatusHandler(AdsType type, std::string id) : mType(type), mId(std::move(id)) {}
    virtual ~AdStatusHandler() = default;

    AdsType _Type() const { return mType; }
    const std::string& _Id() const { return mId; }
    bool _Available() const { return mAvailable; }

    virtual bool IsAvailable(float safeTime);
    // The typed queries; the base has no ad behind it and answers false.
    virtual bool BannerAdAvailable() { return false; }
    virtual bool InterstitialAdAvailable() { return false; }
    virtual bool RewardAdAvailable() { return false; }
    virtual bool InterstitialRewardAdAvailable() { return false; }
    virtual bool OfferWallAvailable() { return false; }
    virtual bool AppOpenAdAvailable() { return false; }
    virtual void OnAdAvailabilityUpdate(bool available);

    void ForceCheckAvailable();

private:
    bool Query();

    AdsType mType;
    std::string mId;
    bool mAvailable = false;
    double mLastCheckTime = -1.0;
    double mAdAvailableTime = MaxAvailableTime;
};

} // namespace KFramework::Ads
