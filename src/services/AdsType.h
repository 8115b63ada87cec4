#pragma once
// The ad kinds, indexing every per-kind array of the ads layer and naming the kind in analytics.
#include <string>

enum class AdsType : int {
    Banner = 0,
    Interstitial = 1,
    RewardedVideo = 2,
    InterstitialRewardedVideo = 3,
    OfferWall = 4,
    AppOpen = 5,
    NUM = 6,
};

// The name as declared ("RewardedVideo"); "NUM" for the count, the number as text for anything else.
std::string AdsTypeName(AdsType type);
// The same in capitals ("REWARDEDVIDEO").
std::string AdsTypeUpperName(AdsType type);

enum class BannerPosition : int {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6,
    CenterLeft = 7,
    CenterRight = 8,
};
