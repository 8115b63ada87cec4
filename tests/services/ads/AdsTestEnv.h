#pragma once
// Shared set-up of the ads tests: the framework harness with the platform's doubles (the scripted ad
// service among them), a silent cloud so every tracked event stays in the tracking manager's held queue, a
// stepped clock already past 0.5 s, and an ads object over a small configuration of stand-in units.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/ScriptedAdService.h"
#include "framework/FrameworkTestEnv.h"
#include "services/GameAds.h"
#include "services/ads/MediationAdsAdapter.h"
#include "services/tracking/TrackingManager.h"
#include "support/HeldEvents.h"

namespace adstest {

using engine::AdFormat;
using Script = engine::ScriptedAdService::ShowScript;
using Load = engine::ScriptedAdService::LoadOutcome;

class AdsTest : public kftest::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        engine::PlatformServices::InstallTestDoubles(*engine, folder.Path() + "/data", settings);
        service = dynamic_cast<engine::ScriptedAdService*>(engine->GetService<engine::AdMediation>());
        kftest::SilenceCloud(*engine);
        TrackingManager::I();
        engine->RunFrames(40); // past 0.5 s: the guards' times start from a clock that has run
    }

    // The units: banner "b1", interstitial "i1" (+ "i2" low), rewarded "r1", app-open "a1".
    static std::shared_ptr<KFramework::FrameworkGlobalConfig> Config() {
        auto ads = std::make_shared<BaseAdapterConfig>();
        ads->Android.BannerlId = "b1";
        ads->Android.InterstitialId = "i1";
        ads->Android.RewardedVideoId = "r1";
        ads->Android.AppOpenId = "a1";
        ads->Android.placementConfig[1] = "Pause;i2";
        ads->Android.MediationSDKKey = "asset-key";
        return std::make_shared<KFramework::FrameworkGlobalConfig>(ads, nullptr);
    }

    // An ads object with the block loaded; started (Init, preload) by the next frame.
    GameAds* MakeAds(bool appOpen = true, std::shared_ptr<KFramework::FrameworkGlobalConfig> config = Config()) {
        ads = engine::GameObject::Create("Ads")->AddComponent<GameAds>();
        ads->_Config = std::move(config);
        ads->SupportAdsType[static_cast<size_t>(AdsType::AppOpen)] = appOpen;
        ads->SetData("");
        ads->SetDataChanged(false);
        return ads;
    }
    KFramework::Ads::MediationAdsAdapter* Adapter() const { return ads ? ads->Adapter() : nullptr; }

    // Frames of the fixed step until that much real time has passed.
    void Seconds(double s) {
        const double end = engine::Time::UnscaledTime() + s;
        while (engine::Time::UnscaledTime() < end - 1e-9) engine->Tick();
    }
    // Runs until every unit of the configuration is loaded (the preloads start up to 6 s in).
    void LoadAll() { Seconds(9.0); }
    static std::vector<std::string> Events() { return kftest::HeldEventNames(); }
    static void ClearEvents() { TrackingManager::I()->offlineEventData.events.clear(); }
    static int Count(const std::vector<std::string>& names, const std::string& name) {
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }

    engine::Json settings = engine::Json::object();
    engine::ScriptedAdService* service = nullptr;
    GameAds* ads = nullptr;
};

} // namespace adstest
