// A loaded battle in a real map scene: one frame mid-fight (the opponent's AI, the player's input bot,
// physics, the stand-in skills, no render), with the battle restarted outside the timing when it ends, the
// same against the first big boss on its map, and one load plus unload of the map scene's battle.
// Run with --benchmark_repetitions=5 --benchmark_report_aggregates_only=true.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchGame.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigBigBossInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/data/SceneManager.h"
#include "fight/BattleCamera.h"
#include "fight/BattleManager.h"
#include "fight/BattleMenu.h"
#include "fight/FightReferee.h"
#include "fight/FightServices.h"
#include "fight/FightStage.h"
#include "fight/arena/BattleInputBot.h"
#include "fight/character/BaseCharacter.h"
#include "framework/pool/PoolManager.h"

namespace {

constexpr int kMap = 1;
constexpr int kBossMap = 4;

class Battle {
public:
    // bigBoss: the first boss of the table on its map, as the hub sets a big-boss battle up.
    explicit Battle(bool bigBoss = false) : game("kfight-battle-bench", 3), map(bigBoss ? kBossMap : kMap) {
        game.PrepareBattle("Corvin", "Brawnox", map, bigBoss);
    }
    // Loads the map scene and its battle, and starts the fight.
    bool Load() {
        engine::SceneManager::I().LoadScene(map, engine::LoadSceneMode::Additive);
        engine->Tick();
        BattleManager* battle = BattleManager::I();
        if (battle == nullptr) return false;
        engine::Task<void> task = battle->LoadBattle();
        for (int i = 0; i < 30 && !task.IsCompleted(); ++i) engine->Tick();
        if (battle->LoadStatus() != eBattleLoadStatus::Loaded) return false;
        engine::GameObject* screen = engine::GameObject::Create("BattleScreen", battle->GetGameObject());
        screen->AddComponent<BattleMenu>();
        auto* bot = screen->AddComponent<BattleInputBot>();
        bot->fighter = battle->PlayerCharacter;
        referee = screen->AddComponent<FightReferee>();
        if (BattleCamera* camera = BattleCamera::I()) camera->isInitDone = true;
        referee->StartBattle(battle->PlayerCharacter.Get(), battle->EnemyCharacter.Get());
        return true;
    }
    void Unload() {
        if (BattleManager* battle = BattleManager::I()) {
            engine::Task<void> task = battle->UnloadBattle();
            for (int i = 0; i < 30 && !task.IsCompleted(); ++i) engine->Tick();
        }
        KFramework::PoolManager::I()->RemovePool();
        referee = nullptr;
    }
    bool Ended() const { return referee == nullptr || referee->Ended(); }

    BenchGame game;
    engine::Engine* engine = game.engine.get();
    int map;
    FightReferee* referee = nullptr;
};

void BattleFrame(benchmark::State& state, bool bigBoss) {
    Battle battle(bigBoss);
    if (!battle.Load()) {
        state.SkipWithError("the battle did not load");
        return;
    }
    // Into the fight before timing.
    for (int i = 0; i < 120; ++i) battle.engine->Tick();
    for (auto _ : state) {
        if (battle.Ended()) {
            state.PauseTiming();
            battle.Unload();
            if (!battle.Load()) {
                state.SkipWithError("the battle did not reload");
                return;
            }
            state.ResumeTiming();
        }
        battle.engine->Tick();
    }
}
void BM_BattleFrame(benchmark::State& state) { BattleFrame(state, false); }
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond);

void BM_BossBattleFrame(benchmark::State& state) { BattleFrame(state, true); }
BENCHMARK(BM_BossBattleFrame)->Unit(benchmark::kMicrosecond);

void BM_LoadAndUnload(benchmark::State& state) {
    Battle battle;
    for (auto _ : state) {
        if (!battle.Load()) {
            state.SkipWithError("the battle did not load");
            return;
        }
        battle.Unload();
    }
}
BENCHMARK(BM_LoadAndUnload)->Unit(benchmark::kMillisecond);

} // namespace
