// One live-fight frame of the battle screen through Engine::Tick: the real template (two HUD panels, six
// touch buttons with their energy overlays, the stick, the timer, a running hit counter) over two real
// fighters on a plain stage that stand still (their brains off), after FIGHT has released them.
// Run with --benchmark_repetitions=5 --benchmark_report_aggregates_only=true and read the median.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/LayerSettings.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/Screen.h"
#include "fight/BattleMenu.h"
#include "fight/FightStage.h"
#include "fight/ai/AIControl.h"
#include "fight/character/BaseCharacter.h"
#include "framework/ProcessState.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/StartupScreen.h"

namespace {

void BM_BattleScreenLiveFrame(benchmark::State& state) {
    KFramework::ProcessState::ResetForTests();
    engine::EngineSettings settings;
    settings.headless = true;
    settings.seed = 3;
    engine::Engine engine(settings);
    const std::string data = (std::filesystem::temp_directory_path() / "kfight-battle-screen-bench").string();
    engine::PlatformServices::InstallTestDoubles(engine, data);
    engine::Screen::SetSize(1920, 1080);
    engine::LayerSettings::Load();
    if (!ConfigDataManager::LoadAll().ok) {
        state.SkipWithError("the tables did not load");
        return;
    }
    engine::GameObject* managers = engine::GameObject::Create("[Game]");
    managers->AddComponent<GlobalInfo>();
    GameData* record = managers->AddComponent<GameData>();
    record->SetData("");
    KFramework::StartupScreen::isLoading = false;
    KFramework::CanvasManager::I();
    KFramework::CanvasManager::DefaultDataPath = "UI/";
    FightStage::UseHeroes("Corvin", "Talvok");
    record->SetStepTutorialBattle(1); // no lessons; the booster popup is left out below
    FightStageOptions options;
    options.battleScreen = false;
    FightStage stage(options);
    BaseCharacter* player = stage.CreateFighter(FightStage::Player, "Corvin", -1.0f);
    BaseCharacter* enemy = stage.CreateFighter(FightStage::Npc, "Talvok", 1.0f);
    if (auto* ai = enemy->GetComponent<AIControl>()) ai->SetEnabled(false);
    stage.Bind(player, enemy);
    auto* screen = dynamic_cast<BattleMenu*>(KFramework::CanvasManager::Push(GlobalInfo::UIBattleMenu));
    if (screen == nullptr) {
        state.SkipWithError("the battle screen did not open");
        return;
    }
    // Past the booster popup and FIGHT: the fight is live, the timer runs.
    engine.RunUntil([] { return KFramework::CanvasManager::IsSpecificUIShown(GlobalInfo::UIBoosterPopup) != nullptr; }, 60);
    if (auto* booster = KFramework::CanvasManager::IsSpecificUIShown(GlobalInfo::UIBoosterPopup)) booster->HandleSafeChoice();
    if (!engine.RunUntil([] { return BattleMenu::canCounterTimeBattle; }, 600)) {
        state.SkipWithError("the fight did not start");
        return;
    }
    player->SetMP(player->maxMP * 0.4f); // the overlays part-filled
    int frame = 0;
    for (auto _ : state) {
        // A hit every second keeps the counter and the bars moving.
        if (++frame % 60 == 0) enemy->OnGetDame(HitDataIndexName::ATK_COMBO_NORMAL, 1.0f);
        engine.Tick();
    }
    state.counters["fight_seconds"] = BattleMenu::counterTimeBattle;
    KFramework::ProcessState::ResetForTests();
}
BENCHMARK(BM_BattleScreenLiveFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

} // namespace
