#include "services/GameAds.h"

#include "data/record/GlobalInfo.h"
#include "data/tables/TableEnums.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "framework/ProcessState.h"
#include "framework/singleton/SingletonMono.h"

KF_REGISTER_RESET(GameAds::ResetForTests)

namespace {
GameAds::RewardedScript& RewardedScriptSlot() {
    static GameAds::RewardedScript script;
    return script;
}
bool& RewardedLogged() {
    static bool logged = false;
    return logged;
}
} // namespace

void GameAds::ShowInter(const std::function<void()>& callBack, const std::string& location, bool /*forceShowAds*/) {
    engine::Log::Info("ads: no interstitial at '", location, "' (the interstitial flow is not built yet)");
    if (callBack) callBack();
}

void GameAds::ShowAdsOpen(const std::function<void()>& callBack, const std::string& /*reason*/,
                          const std::string& placement, bool /*forceShowAds*/) {
    GameAds* ads = KFramework::SingletonMono<GameAds>::IsInstanceValid() ? KFramework::SingletonMono<GameAds>::I() : nullptr;
    if (ads && !ads->IsAdsRemoved() && ads->IsAppOpenAvailabie(placement))
        engine::Log::Warning("app-open ad for '", placement, "' is ready but cannot be shown yet");
    else engine::Log::Info("ads: no app-open ad at '", placement, "' (the app-open flow is not built yet)");
    if (callBack) callBack();
}

void GameAds::ShowBannerAds(bool isShow, int targetLevel) {
    engine::Log::Info("ads: banner ", isShow ? "show" : "hide", " (level ", targetLevel, ") did nothing (the banner is not built yet)");
}

void GameAds::ShowRewardAds(const std::string& location, const std::string& itemType, std::function<void()> success,
                            std::function<void()> miss, std::function<void()> customMiss) {
    if (!RewardedLogged()) {
        engine::Log::Info("ads: rewarded ads are a stand-in that shows no ad (the rewarded flow is not built yet)");
        RewardedLogged() = true;
    }
    const RewardedScript& script = RewardedScriptSlot();
    const RewardedOutcome outcome = script ? script(location, itemType) : RewardedOutcome::Watched;
    switch (outcome) {
    case RewardedOutcome::Watched:
        GlobalInfo::CheckCounterDailyTask(eDailyTaskType::Watch_Ads);
        if (success) success();
        break;
    case RewardedOutcome::Closed:
        if (miss) miss();
        break;
    case RewardedOutcome::Unavailable:
        if (customMiss) customMiss();
        if (miss) miss();
        break;
    }
}

void GameAds::SetRewardedScript(RewardedScript script) { RewardedScriptSlot() = std::move(script); }

void GameAds::ResetForTests() {
    AdsManager::ResetForTests();
    canShowAdsInter = false;
    interstitialCount = 0;
    isShowAdsRewardInWinPopup = false;
    RewardedScriptSlot() = {};
    RewardedLogged() = false;
}

KF_REGISTER_COMPONENT(GameAds)
