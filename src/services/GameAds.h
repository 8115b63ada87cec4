#pragma once
// The game's ads object and the one ads interface screens use: on top of the ads manager (its rules, saved
// block and adapter) it adds the game's four flows, all static:
// - ShowRewardAds: a rewarded ad with the loading popup and its short wait; success, miss and custom-miss
//   actions; the "No Reward Ads" message when none is ready; an instant success when the player's rewarded
//   ads are off.
// - ShowInter: an interstitial under the game's frequency rule, ending in one completion.
// - ShowAdsOpen: an app-open ad, at once when forced, with the game frozen while it runs.
// - ShowBannerAds: the banner by a flag and the player's battle count.
// Each flow ends once, runs that outcome's action once and clears the run flag pauseAds on every path. The
// waits are real-time routines on the game manager object (the boot fills the seam below), so they go on
// while the game is frozen and after the asking screen has closed.
//
// Reached through GameAdsManager::I() (SingletonMono<GameAds>) or AdsManager::I(): the same object.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "services/AdsManager.h"

class GameAds : public KFramework::Ads::AdsManager {
public:
    static constexpr const char* SettingsResource = "Settings/GameAds";
    static constexpr double LoadingExtraSeconds = 1.5;
    inline static const std::string WinPopup = "Popup/WinPopup";
    inline static const std::string LosePopup = "Popup/LosePopup";

    // ---- the rule's state (not saved) ----
    inline static int interstitialCount = -1;
    inline static int interstitialCountToReset = -1;
    inline static bool isShowAdsRewardInWinPopup = false;
    inline static bool hadShowAdsReward = false;
    inline static bool canShowAdsInter = false;

    // What the flows need of the game manager and the battle, filled by the boot. Unset parts fall back to
    // a flag of this file and to the ads object as the host of the waits.
    struct GameSeam {
        std::function<void(bool)> setPauseAds;
        std::function<bool()> pauseAds;
        std::function<void()> countInterstitialShown; // the remove-ads popup's pace
        std::function<bool()> canSkipInterstitial;
        std::function<engine::Component*()> flowHost;
    };
    static GameSeam& Seam();
    static bool PauseAds();

    // ---- the flows ----
    static void ShowInter(const std::function<void()>& callBack, const std::string& location, bool forceShowAds);
    static void ShowAdsOpen(const std::function<void()>& callBack, const std::string& reason,
                            const std::string& placement, bool forceShowAds);
    static void ShowBannerAds(bool isShow, int targetLevel);
    static void ShowRewardAds(const std::string& location, const std::string& itemType, std::function<void()> success,
                              std::function<void()> miss = {}, std::function<void()> customMiss = {});

    // For the tests of screens that ask for rewarded ads: a script replaces the whole rewarded flow (no ad
    // service, no popup, no wait) with the outcome it gives. Empty: the real flow runs.
    enum class RewardedOutcome { Watched, Closed, Unavailable };
    using RewardedScript = std::function<RewardedOutcome(const std::string& location, const std::string& itemType)>;
    static void SetRewardedScript(RewardedScript script);

    void OnRewardAdsViewed(bool watched) override;

    // The rule's state, the seam's fallbacks, the script and the ads manager's instance.
    static void ResetForTests();

protected:
    void Start() override;

private:
    static GameAds* Instance();
    static engine::Component* Host();
    static void SetPauseAds(bool value);
    // Pushes the loading popup and runs `then` after its opening plus 1.5 s of real time, on the host.
    static void LoadingWait(std::function<void()> then);
    static void CloseLoading();
    static engine::Routine CRWaitReal(double seconds, std::function<void()> then);
    static void RewardGranted();
};
