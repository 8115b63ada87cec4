#pragma once
// The ads configuration asset: ad-unit ids, placements, retry interval and time-out per platform.
#include <array>
#include <string>

#include "engine/data/Reflect.h"

class BaseAdapterConfig {
public:
    struct PlatformConfig {
        bool LoadMultipleAds = true;
        std::string AppId;
        std::string BannerlId;
        std::string InterstitialId;
        std::string RewardedVideoId;
        std::string InterstitialRewardedId;
        std::string OfferWallId;
        std::string AppOpenId;
        // Per ad type: ";"-separated pairs of placement name and ad-unit id.
        std::array<std::string, 6> placementConfig{};
        std::string MediationSDKKey;
        KF_FIELDS(PlatformConfig, LoadMultipleAds, AppId, BannerlId, InterstitialId, RewardedVideoId,
                  InterstitialRewardedId, OfferWallId, AppOpenId, placementConfig, MediationSDKKey)
    };

    virtual ~BaseAdapterConfig() = default;

    float AdsErrorRetryInterval = 3.0f;
    float AdsDownloadTimeout = 180.0f;
    PlatformConfig Android;
    PlatformConfig iOS;
    PlatformConfig instanceGame;

    // The record of this platform.
    const PlatformConfig& Platform() const { return Android; }

    KF_FIELDS(BaseAdapterConfig, AdsErrorRetryInterval, AdsDownloadTimeout, Android, iOS, instanceGame)
};
