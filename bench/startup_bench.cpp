// Start to hub, headless: each iteration boots the whole game on a fresh engine over a new, empty data folder
// (a first run: no save, no preferences) with the asset caches emptied, and runs 1/60 s frames until the
// game manager has pushed the hub. A second benchmark runs on until the launch screen has handed over and
// closed (its waits are real seconds of the fixed frame step, so that one counts frames more than CPU).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "../tests/support/TempFolder.h"
#include "boot/FlashScreenPopup.h"
#include "boot/GameBoot.h"
#include "boot/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/platform/PlatformServices.h"

namespace {

// Boots and runs frames until `done`; returns the frames it took (0 when it never got there).
template <class Done> int BootAndRun(Done done, int maxFrames) {
    kftest::TempFolder folder;
    engine::Resources::ClearCache();
    engine::Template::ClearCache();
    int frames = 0;
    {
        engine::Engine engine;
        engine::PlatformServices::InstallTestDoubles(engine, folder.Path());
        engine::GameObject* root = GameBoot::Start(engine);
        GameManager* manager = root->GetComponent<GameManager>();
        while (frames < maxFrames && !done(*manager)) {
            engine.Tick();
            ++frames;
        }
        if (!done(*manager)) frames = 0;
        engine.SendApplicationQuit();
    }
    KFramework::ProcessState::ResetForTests();
    return frames;
}

void StartToHubPushed(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    int frames = 0;
    for (auto _ : state) {
        frames = BootAndRun([](const GameManager& m) { return m.Inited(); }, 2000);
        if (frames == 0) state.SkipWithError("the hub was never pushed");
    }
    state.counters["frames"] = frames;
}
BENCHMARK(StartToHubPushed)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void StartToLaunchScreenClosed(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    int frames = 0;
    for (auto _ : state) {
        frames = BootAndRun([](const GameManager& m) { return m.Inited() && !FlashScreenPopup::isLoading; }, 4000);
        if (frames == 0) state.SkipWithError("the launch screen never handed over");
    }
    state.counters["frames"] = frames;
}
BENCHMARK(StartToLaunchScreenClosed)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
