// The cost of one frame of the ads layer at its busiest steady state: every preload routine running with every
// unit loaded (each routine scans its units once a frame, asking the ad service at most once a second per
// unit), over the scripted ad service; with 1 or 8 units of each kind.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/PlatformServices.h"
#include "framework/ProcessState.h"
#include "services/GameAds.h"
#include "services/ads/MediationAdsAdapter.h"

namespace {

std::string Ids(const std::string& kind, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? ";" : "") + kind + std::to_string(i);
    return out;
}

void BM_AdsFrameEveryUnitLoaded(benchmark::State& state) {
    const int units = static_cast<int>(state.range(0));
    KFramework::ProcessState::ResetForTests();
    const auto folder = std::filesystem::temp_directory_path() / ("kfight-ads-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        engine::Engine engine;
        engine::PlatformServices::InstallTestDoubles(engine, folder.string());
        auto ads = std::make_shared<BaseAdapterConfig>();
        ads->Android.BannerlId = Ids("b", units);
        ads->Android.InterstitialId = Ids("i", units);
        ads->Android.RewardedVideoId = Ids("r", units);
        ads->Android.AppOpenId = Ids("a", units);
        GameAds* manager = engine::GameObject::Create("Ads")->AddComponent<GameAds>();
        manager->_Config = std::make_shared<KFramework::FrameworkGlobalConfig>(ads, nullptr);
        manager->SupportAdsType[static_cast<size_t>(AdsType::AppOpen)] = true;
        manager->SetData("");
        engine.RunFrames(60 * 20); // every routine started and every unit loaded
        for (auto _ : state) engine.Tick();
        state.counters["units"] = static_cast<double>(manager->Adapter()->HighPriorityList().size() +
                                                      manager->Adapter()->LowPriorityList().size());
    }
    KFramework::ProcessState::ResetForTests();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AdsFrameEveryUnitLoaded)->Arg(1)->Arg(8);

} // namespace
