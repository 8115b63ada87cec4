#pragma once
// The game's ads object on top of the framework's ads manager. Reached through the accessor GameAdsManager
// (SingletonMono<GameAds>). Until the ad flows are built on it, no ad is ever shown: the flows end at once.
// The rewarded flow is a stand-in until then: it logs once that it shows no ad and, unless a test scripts
// another outcome, counts the ad as watched (as the game does for a player whose rewarded ads are off).
#include <functional>
#include <string>

#include "services/AdsManager.h"

class GameAds : public KFramework::Ads::AdsManager {
public:
    // The result screens' flags of the interstitial rules: whether the last interstitial flow showed an ad,
    // the lose screen's interstitial count (1 while its flow runs, -1 after), and whether the win screen's
    // multiplier ad was watched at the first level.
    inline static bool canShowAdsInter = false;
    inline static int interstitialCount = 0;
    inline static bool isShowAdsRewardInWinPopup = false;

    // The interstitial flow for a place; the callback, when given, runs when the flow ends, shown or not.
    static void ShowInter(const std::function<void()>& callBack, const std::string& location, bool forceShowAds);
    // The app-open flow: without a ready app-open ad (or with ads removed) the callback runs at once.
    static void ShowAdsOpen(const std::function<void()>& callBack, const std::string& reason,
                            const std::string& placement, bool forceShowAds);
    // Shows the banner once more than targetLevel battles were started, else hides it.
    static void ShowBannerAds(bool isShow, int targetLevel);

    // What a rewarded request ends with: watched to the reward, closed before it, or no ad to show.
    enum class RewardedOutcome { Watched, Closed, Unavailable };
    // A rewarded ad at a place, for an item type (tracking). Watched: the Watch_Ads daily task counts, then
    // `success`. Closed: `miss`. Unavailable: `customMiss` at once, then `miss`. Any action may be empty.
    static void ShowRewardAds(const std::string& location, const std::string& itemType, std::function<void()> success,
                              std::function<void()> miss = {}, std::function<void()> customMiss = {});
    // Decides the stand-in's outcomes (tests); empty: every ad counts as watched.
    using RewardedScript = std::function<RewardedOutcome(const std::string& location, const std::string& itemType)>;
    static void SetRewardedScript(RewardedScript script);
    // The stand-in's script and its one-time log line, and the ads manager's instance.
    static void ResetForTests();
};
