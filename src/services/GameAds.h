#pragma once
// The game's ads object on top of the framework's ads manager. Reached through the accessor GameAdsManager
// (SingletonMono<GameAds>). Until the ad flows are built on it, no ad is ever shown: the flows end at once.
#include <functional>
#include <string>

#include "services/AdsManager.h"

class GameAds : public KFramework::Ads::AdsManager {
public:
    // The interstitial flow for a place; the callback, when given, runs when the flow ends, shown or not.
    static void ShowInter(const std::function<void()>& callBack, const std::string& location, bool forceShowAds);
    // The app-open flow: without a ready app-open ad (or with ads removed) the callback runs at once.
    static void ShowAdsOpen(const std::function<void()>& callBack, const std::string& reason,
                            const std::string& placement, bool forceShowAds);
    // Shows the banner once more than targetLevel battles were started, else hides it.
    static void ShowBannerAds(bool isShow, int targetLevel);
};
