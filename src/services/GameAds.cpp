/*
 * Decides whether an ad may run now, has the ads manager show it and then hands control back
 * through the caller's action. The rewarded, interstitial and app-open flows check the player's
 * record first, and unless an app-open ad is forced they wait under the loading popup, then look
 * the ads object up again and ask for the ad. Their ends are wrapped to run once, so a late
 * callback cannot finish a flow twice. The rewarded and interstitial flows share static counters:
 * a granted reward restarts them, which holds back the next interstitials.
 */
#include "services/GameAds.h"

#include <exception>

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/TableEnums.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "framework/ProcessState.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/InitParams.h"
#include "framework/ui/popups/LoadingPopup.h"
#include "framework/ui/popups/MessagePopup.h"
#include "services/remote/GameRemoteConfig.h"
#include "services/remote/GameRemoteConfigSingleton.h"
#include "services/tracking/GameTracking.h"

KF_REGISTER_RESET(GameAds::ResetForTests)

namespace {

GameAds::RewardedScript& RewardedScriptSlot() {
    static GameAds::RewardedScript script;
    return script;
}

bool& PauseFallback() {
    static bool paused = false;
    return paused;
}

struct RecordView {
    bool fullAds = true;
    bool rewardAds = true;
    int progress = 0;
    int matches = 0;
};

RecordView Record() {
    // Without a loaded record the defaults stand: both ad kinds on, no progress and no matches, so
    // a missing record does not by itself turn ads off.
    RecordView v;
    GameData* data = GameData::IsInstanceValid() ? GameData::I() : nullptr;
    if (!data || !data->IsLoaded()) return v;
    v.fullAds = data->enableFullAds();
    v.rewardAds = data->enableRewardAds();
    v.progress = data->GetStoryModeProgress();
    v.matches = data->GetMatchCount();
    return v;
}

bool NewRuleOn() {
    GameRemoteConfig* remote = GameRemoteConfigSingleton::IsInstanceValid()
                                   ? GameRemoteConfigSingleton::I()
                                   : engine::Engine::I().FindObjectOfType<GameRemoteConfig>(true);
    return remote && remote->canShowNewRuleAdsInter;
}

// Runs once, whichever path gets there first.
std::function<void(bool)> Once(std::function<void(bool)> fn) {
    // The flag is shared because copying a std::function copies its captures; a plain bool would
    // let each copy run the action once.
    auto done = std::make_shared<bool>(false);
    return [done, fn = std::move(fn)](bool value) {
        if (*done) return;
        *done = true;
        fn(value);
    };
}

void Run(const std::function<void()>& action) {
    if (action) action();
}

} // namespace

GameAds::GameSeam& GameAds::Seam() {
    static GameSeam seam;
    return seam;
}

bool GameAds::PauseAds() { return Seam().pauseAds ? Seam().pauseAds() : PauseFallback(); }

// The two pause hooks belong together: with just one filled, writes and reads would go to
// different flags.
void GameAds::SetPauseAds(bool value) {
    if (Seam().setPauseAds) Seam().setPauseAds(value);
    else PauseFallback() = value;
}

// Null when there is no ads object or the singleton is not a GameAds, so callers must check the
// result.
GameAds* GameAds::Instance() {
    // Only an existing object counts: asking the singleton would make a bare one.
    if (AdsManager::IsInstanceValid()) return dynamic_cast<GameAds*>(AdsManager::I());
    return engine::Engine::I().FindObjectOfType<GameAds>(true);
}

engine::Component* GameAds::Host() {
    if (Seam().flowHost)
        if (engine::Component* host = Seam().flowHost()) return host;
    return Instance();
}

// Leaves the hooks in Seam() as they are; a test that fills them has to clear them itself.
void GameAds::ResetForTests() {
    AdsManager::ResetForTests();
    interstitialCount = -1;
    interstitialCountToReset = -1;
    isShowAdsRewardInWinPopup = false;
    hadShowAdsReward = false;
    canShowAdsInter = false;
    PauseFallback() = false;
    RewardedScriptSlot() = {};
}

void GameAds::SetRewardedScript(RewardedScript script) { RewardedScriptSlot() = std::move(script); }

void GameAds::Start() { AdsManager::Start(); }

void GameAds::OnRewardAdsViewed(bool watched) { AdsManager::OnRewardAdsViewed(watched); }

// ---- the loading wait ----

engine::Routine GameAds::CRWaitReal(double seconds, std::function<void()> then) {
    // The action is a by-value parameter, so the coroutine frame keeps it alive through the wait;
    // a reference would dangle once LoadingWait returns.
    co_await engine::WaitRealSeconds(seconds);
    then();
}

void GameAds::LoadingWait(std::function<void()> then) {
    double opening = 0.0;
    // A popup that fails to open does not stop the flow: opening stays 0 and the wait is the bare
    // 1.5 s. With a 0.3 s opening it is 1.8 s.
    try {
        if (auto* popup = dynamic_cast<KFramework::LoadingPopup*>(KFramework::CanvasManager::Push(KFramework::LoadingPopup::Identifier)))
            opening = popup->eventAnimator.durationShow;
    } catch (const std::exception& e) {
        engine::Log::Error("ads: the loading popup could not open (", e.what(), ")");
    }
    engine::Component* host = Host();
    if (!host || !host->GetGameObject()->ActiveInHierarchy()) {
        // Nothing can wait: the flow goes on now rather than never.
        then();
        return;
    }
    host->StartCoroutine(CRWaitReal(opening + LoadingExtraSeconds, std::move(then)));
}

void GameAds::CloseLoading() {
    if (KFramework::BaseUIMenu* popup = KFramework::CanvasManager::IsSpecificUIShown(KFramework::LoadingPopup::Identifier))
        popup->Pop();
}

// ---- rewarded ----

void GameAds::RewardGranted() {
    // With both counters at -1 and the flag set, the next two unforced interstitials are skipped
    // and the third shows, when progress is above 2 and the new rule is off.
    hadShowAdsReward = true;
    interstitialCount = -1;
    interstitialCountToReset = -1;
    GlobalInfo::CheckCounterDailyTask(eDailyTaskType::Watch_Ads);
}

void GameAds::ShowRewardAds(const std::string& location, const std::string& itemType, std::function<void()> success,
                            std::function<void()> miss, std::function<void()> customMiss) {
    if (const RewardedScript& script = RewardedScriptSlot()) {
        switch (script(location, itemType)) {
        case RewardedOutcome::Watched: RewardGranted(); Run(success); break;
        case RewardedOutcome::Closed: Run(miss); break;
        case RewardedOutcome::Unavailable: Run(customMiss); Run(miss); break;
        }
        return;
    }
    GlobalInfo::disableShowAdsInterGoToMenu = true;
    SetPauseAds(true);
    // Rewarded ads switched off for the player count as watched: the reward and the counter
    // restart happen exactly as after a real ad.
    if (!Record().rewardAds) {
        RewardGranted();
        Run(success);
        SetPauseAds(false);
        return;
    }
    GameTracking::ADS_REWARD_TIEM_TYPE = itemType;
    GameAds* ads = Instance();
    if (ads && ads->IsRewardAvailable(location, "", false)) {
        LoadingWait([location, itemType, success, miss] {
            auto result = Once([success, miss](bool watched) {
                if (watched) {
                    RewardGranted();
                    Run(success);
                } else {
                    Run(miss);
                }
                SetPauseAds(false);
            });
            // Looked up again because the object may have gone during the wait; a pointer captured
            // before it could dangle.
            GameAds* now = Instance();
            const bool started = now && now->ShowRewardVideo(result, location, itemType, "", false);
            CloseLoading();
            // A refused start ends as a miss. If the callback has already reported, Once drops
            // this second call.
            if (!started) result(false);
        });
        return;
    }
    if (KFramework::CanvasManager::IsSpecificUIShown(KFramework::MessagePopup::Identifier)) {
        SetPauseAds(false);
        return;
    }
    // customMiss runs at once, while miss is handed to the message popup as its action.
    Run(customMiss);
    SetPauseAds(false);
    try {
        KFramework::CanvasManager::Push(
            KFramework::MessagePopup::Identifier,
            KFramework::InitParams{GlobalInfo::NoAdsTitle, GlobalInfo::NoAdsContent, KFramework::UIAction(miss)});
    } catch (const std::exception& e) {
        // Without the message the player still hears the miss.
        engine::Log::Error("ads: the no-ads message could not open (", e.what(), ")");
        Run(miss);
    }
}

// ---- interstitial ----

void GameAds::ShowInter(const std::function<void()>& callBack, const std::string& location, bool forceShowAds) {
    SetPauseAds(true);
    const RecordView record = Record();
    GameAds* ads = Instance();
    const bool skipInBattle = (location == WinPopup || location == LosePopup) && Seam().canSkipInterstitial &&
                              Seam().canSkipInterstitial();
    // These exits come before the counting, so a call made while ads are off or skipped does not
    // move the frequency rule.
    if (!record.fullAds || !ads || ads->IsAdsRemoved() || skipInBattle) {
        Run(callBack);
        SetPauseAds(false);
        return;
    }
    const bool ruleLevel = record.progress > 2;
    bool show = true;
    if (!forceShowAds) {
        // Counting goes on under the new rule too, although show then stays true. Forced calls
        // leave both counters alone.
        ++interstitialCount;
        if (ruleLevel) ++interstitialCountToReset;
        if (!NewRuleOn()) {
            // From -1, calls count 0, 1, 2: the first two are not even-and-nonzero, the third is.
            // The zero test is what keeps the first call from showing.
            const bool evenCount = interstitialCount % 2 == 0 && interstitialCount != 0;
            if (ruleLevel) {
                // Above progress 2 the count matters only after a reward; otherwise each call
                // shows. At lower progress it applies except at progress 1 or when the win-popup
                // flag is set.
                if (hadShowAdsReward) show = evenCount;
            } else if (record.progress != 1 && !isShowAdsRewardInWinPopup) {
                show = evenCount;
            }
        }
    }
    canShowAdsInter = show;
    auto reset = [ruleLevel] {
        // Above progress 2 the third counted call closes the cycle and forgets the reward, so
        // later calls show freely. Otherwise the count restarts but the reward flag stays, and two
        // skips follow again.
        if (ruleLevel && interstitialCountToReset > 1) {
            interstitialCountToReset = -1;
            interstitialCount = -1;
            hadShowAdsReward = false;
        } else if (hadShowAdsReward && interstitialCount > 1) {
            interstitialCount = -1;
        }
    };
    if (!show) {
        reset();
        Run(callBack);
        SetPauseAds(false);
        return;
    }
    isShowAdsRewardInWinPopup = false;
    if (Seam().countInterstitialShown) Seam().countInterstitialShown();
    LoadingWait([callBack, location, reset] {
        auto end = Once([callBack, reset](bool) {
            // The counters are settled before the caller's action, so an interstitial asked for
            // from inside it already sees the new cycle.
            reset();
            Run(callBack);
            SetPauseAds(false);
        });
        GameAds* now = Instance();
        if (now) now->ShowInterstitial(end, location, "");
        else end(false);
        CloseLoading();
    });
}

// ---- app-open ----

void GameAds::ShowAdsOpen(const std::function<void()>& callBack, const std::string& reason, const std::string& placement,
                          bool forceShowAds) {
    GameAds* ads = Instance();
    if (!Record().fullAds || !ads || ads->IsAdsRemoved()) {
        Run(callBack);
        return;
    }
    // Availability is tested before time is frozen, so a missing ad costs neither a freeze nor a
    // loading popup.
    if (!ads->IsAppOpenAvailabie(placement)) {
        Run(callBack);
        return;
    }
    // Frozen before the loading wait as well, which works only because that wait runs on real
    // time; a scaled one would never finish.
    engine::Time::SetTimeScale(0.0);
    auto end = Once([callBack](bool) {
        engine::Time::SetTimeScale(1.0);
        Run(callBack);
    });
    auto show = [end, reason, placement] {
        GameAds* now = Instance();
        if (now) now->ShowAppOpen(end, reason, placement);
        else end(false);
    };
    if (forceShowAds) {
        show();
        return;
    }
    LoadingWait([show] {
        show();
        CloseLoading();
    });
}

// ---- banner ----

void GameAds::ShowBannerAds(bool isShow, int targetLevel) {
    GameAds* ads = Instance();
    if (!ads) return;
    // The comparison is strict: with targetLevel 3, three matches still hide the banner and the
    // fourth shows it.
    if (isShow && targetLevel < Record().matches) ads->ShowBanner();
    else ads->HideBanner();
}

KF_REGISTER_COMPONENT(GameAds)
