// The hub's part strip, headless, on a played save: re-sorting and refiltering the whole part table (what an
// unlock or a reopened hub costs), and a whole hub frame while the strip scrolls.
#include <benchmark/benchmark.h>

#include <memory>

#include "../tests/support/TempFolder.h"
#include "boot/FlashScreenPopup.h"
#include "boot/GameBoot.h"
#include "boot/GameManager.h"
#include "data/record/GameData.h"
#include "editor/EditHeroMenu.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/platform/PlatformServices.h"
#include "framework/ProcessState.h"

namespace {

// A booted game past the launch screen, with the hub reopened on a played save.
struct HubGame {
    kftest::TempFolder folder;
    std::unique_ptr<engine::Engine> engine;
    EditHeroMenu* hub = nullptr;

    HubGame() {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        engine::Resources::ClearCache();
        engine::Template::ClearCache();
        engine = std::make_unique<engine::Engine>();
        engine::PlatformServices::InstallTestDoubles(*engine, folder.Path());
        engine::GameObject* root = GameBoot::Start(*engine);
        GameManager* manager = root->GetComponent<GameManager>();
        for (int i = 0; i < 4000 && !(manager->Inited() && !FlashScreenPopup::isLoading); ++i) engine->Tick();
        GameData* data = GameData::I();
        hub = EditHeroMenu::I();
        if (!data || !hub) return;
        data->Data().MatchCount = 10;
        data->SetStoryModeProgress(9);
        data->SetStepTutorialEditHero(7);
        hub->Init(std::nullopt);
        engine->RunFrames(10);
    }
    ~HubGame() {
        engine->SendApplicationQuit();
        engine.reset();
        KFramework::ProcessState::ResetForTests();
    }
};

void OrderDataAndFilter(benchmark::State& state) {
    HubGame game;
    if (!game.hub) {
        state.SkipWithError("no hub");
        return;
    }
    for (auto _ : state) {
        game.hub->OrderData();
        game.hub->UpdateFilter(ePartType::Body, false);
        benchmark::DoNotOptimize(game.hub->_currentPartList.data());
    }
    state.counters["parts"] = static_cast<double>(game.hub->_listAllPart.size());
}
BENCHMARK(OrderDataAndFilter)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void HubFrameWhileTheStripScrolls(benchmark::State& state) {
    HubGame game;
    if (!game.hub || !game.hub->partScroller) {
        state.SkipWithError("no hub strip");
        return;
    }
    game.hub->UpdateFilter(ePartType::Invalid, true);
    engine::ui::ListView& list = *game.hub->partScroller;
    float position = 0.0f;
    for (auto _ : state) {
        position += 37.0f;
        if (position > list.ScrollSize()) position = 0.0f;
        list.SetScrollPosition(position);
        game.engine->Tick();
    }
    state.counters["cells"] = static_cast<double>(list.ActiveCells().size());
}
BENCHMARK(HubFrameWhileTheStripScrolls)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace
