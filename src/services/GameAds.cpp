#include "services/GameAds.h"

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "framework/singleton/SingletonMono.h"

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

KF_REGISTER_COMPONENT(GameAds)
