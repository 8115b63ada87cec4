// The hub, headless, on a played save: re-sorting and refiltering the whole part table (what an unlock or a
// reopened hub costs), a whole hub frame while the strip scrolls (with and without a part showcase), and FIGHT up to the battle screen (the VS
// screen, the map scene, both fighters and their avatars).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "../tests/support/TempFolder.h"
#include "boot/FlashScreenPopup.h"
#include "boot/GameBoot.h"
#include "boot/GameManager.h"
#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "editor/AnimPartInfo.h"
#include "editor/EditHeroMenu.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/platform/PlatformServices.h"
#include "framework/ProcessState.h"
#include "framework/ui/CanvasManager.h"

namespace {

// A booted game past the launch screen, with the hub reopened on a played save.
struct HubGame {
    kftest::TempFolder folder;
    std::unique_ptr<engine::Engine> engine;
    EditHeroMenu* hub = nullptr;

    explicit HubGame(int progress = 9) {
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
        data->Data().MatchCount = progress + 1;
        data->SetStoryModeProgress(progress);
        data->SetStepTutorialEditHero(7);
        data->SetStepTutorialBattle(3);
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

// The same with the part showcase playing on the hub model all along: a new one starts (two hands of other
// heroes in turn) whenever the last one has ended, so each frame pays for the showcase's event check, the
// collect pose and the prop, and now and then a part swap and its highlight.
void HubFrameWithAShowcaseWhileTheStripScrolls(benchmark::State& state) {
    HubGame game;
    AnimPartInfo* show = game.hub ? game.hub->AnimInfo() : nullptr;
    if (!show || !game.hub->partScroller || !ConfigDataManager::configCharacters) {
        state.SkipWithError("no hub showcase");
        return;
    }
    std::vector<std::shared_ptr<const ConfigPart>> hands;
    const int hero = GameData::I()->CurrentCharacter()->characterId();
    for (const ConfigPart& p : ConfigDataManager::configCharacters->parts)
        if (p.partType == ePartType::R_Hand && p.characterId >= 0 && p.characterId != hero && hands.size() < 2)
            hands.push_back(game.hub->SharedPart(p.partId));
    if (hands.size() < 2 || !hands[0] || !hands[1]) {
        state.SkipWithError("no hands to show");
        return;
    }
    game.hub->UpdateFilter(ePartType::Invalid, true);
    engine::ui::ListView& list = *game.hub->partScroller;
    float position = 0.0f;
    int started = 0;
    for (auto _ : state) {
        if (!show->mCanPlayAnim) show->PlayAnim(hands[static_cast<size_t>(started++ % 2)]);
        position += 37.0f;
        if (position > list.ScrollSize()) position = 0.0f;
        list.SetScrollPosition(position);
        game.engine->Tick();
    }
    state.counters["showcases"] = started;
}
BENCHMARK(HubFrameWithAShowcaseWhileTheStripScrolls)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// FIGHT pressed at progress 5 (a level with the VS screen) until the battle screen is pushed; the frames
// are the VS screen's game time plus the loading's frame waits, the wall time what computing them costs.
void FightToBattleScreen(benchmark::State& state) {
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<HubGame>(5);
        if (!game->hub || !game->hub->buttonFight) {
            state.SkipWithError("no hub");
            return;
        }
        state.ResumeTiming();
        game->hub->buttonFight->Press();
        frames = 0;
        while (!KFramework::CanvasManager::IsSpecificUIShown(GlobalInfo::UIBattleMenu) && frames < 3000) {
            game->engine->Tick();
            ++frames;
        }
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
}
BENCHMARK(FightToBattleScreen)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
