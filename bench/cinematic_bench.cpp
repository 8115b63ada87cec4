// The cinematics' share of a battle load, in a real map scene with real fighters and templates:
// - BM_CinematicWarmUps: the three warm-ups (the player's ad cinematic, the player's own, the computer's own),
//   started a frame apart on the battle manager as the loader does and run to their end (the frames they take
//   with a frozen battle included);
// - BM_FrozenFrames: the same number of frames of that frozen battle with no warm-up, so the difference is
//   the warm-ups' own cost;
// - BM_BossCinematicBuilds: the two big-boss cinematics taken from their pools, built (`SetAllPart`) and
//   returned, as the loader does in a big-boss battle.
// Run with --benchmark_repetitions=5 --benchmark_report_aggregates_only=true (the medians go in the notes).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigBigBossInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/SceneManager.h"
#include "fight/BattleManager.h"
#include "fight/FightServices.h"
#include "fight/FightStage.h"
#include "fight/character/BaseCharacter.h"
#include "framework/pool/PoolManager.h"
#include "skills/BaseCutSceneBoss.h"
#include "skills/CharacterUltimateAdsCutSceneTimeLineState.h"
#include "skills/CharacterUltimateCutSceneTimeLineState.h"

namespace {

// A battle loaded and left frozen (the fight never starts), two heroes with cinematic ultimates of their own.
class LoadedBattle {
public:
    explicit LoadedBattle(bool bigBoss) : map(bigBoss ? 4 : 1) {
        game.PrepareBattle("Viridor", "Siegewright", map, bigBoss);
        engine::SceneManager::I().LoadScene(map, engine::LoadSceneMode::Additive);
        engine->Tick();
        battle = BattleManager::I();
        if (battle == nullptr) return;
        engine::Task<void> task = battle->LoadBattle();
        for (int i = 0; i < 40; ++i) engine->Tick(); // the load and the loader's own warm-ups
        loaded = task.IsCompleted() && battle->LoadStatus() == eBattleLoadStatus::Loaded;
    }
    // The three warm-ups in the loader's order: the player's ad state, the player's state, the computer's.
    std::vector<CharacterUltimateCutSceneTimeLineState*> WarmUpStates() const {
        BaseCharacter* player = battle->PlayerCharacter.Get();
        BaseCharacter* computer = battle->EnemyCharacter.Get();
        return {player->ultimateAdsCutSceneTimeLineState.get(), player->ultimateCutSceneTimeLineState.get(),
                computer->ultimateCutSceneTimeLineState.get()};
    }

    BenchGame game{"kfight-cinematic-bench", 5};
    engine::Engine* engine = game.engine.get();
    int map;
    BattleManager* battle = nullptr;
    bool loaded = false;
};

// Runs the three warm-ups once; the frames they took (0 when one did not finish).
int RunWarmUps(LoadedBattle& b) {
    std::vector<CharacterUltimateCutSceneTimeLineState*> states = b.WarmUpStates();
    for (CharacterUltimateCutSceneTimeLineState* s : states) s->listAnimPlayble.clear(); // warmed again
    std::vector<engine::RoutineHandle> running;
    int frames = 0;
    for (CharacterUltimateCutSceneTimeLineState* s : states) {
        running.push_back(b.battle->StartCoroutine(s->AddListAnimPlayable()));
        b.engine->Tick();
        ++frames;
    }
    auto busy = [&] {
        for (const engine::RoutineHandle& r : running)
            if (r.IsRunning()) return true;
        return false;
    };
    while (busy() && frames < 30) {
        b.engine->Tick();
        ++frames;
    }
    for (CharacterUltimateCutSceneTimeLineState* s : states)
        if (s->listAnimPlayble.empty()) return 0;
    return busy() ? 0 : frames;
}

void BM_CinematicWarmUps(benchmark::State& state) {
    LoadedBattle b(false);
    if (!b.loaded) {
        state.SkipWithError("the battle did not load");
        return;
    }
    int frames = 0;
    for (auto _ : state) {
        frames = RunWarmUps(b);
        if (frames == 0) {
            state.SkipWithError("a warm-up did not finish or collected no clips");
            return;
        }
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_CinematicWarmUps)->Unit(benchmark::kMicrosecond);

void BM_FrozenFrames(benchmark::State& state) {
    LoadedBattle b(false);
    if (!b.loaded) {
        state.SkipWithError("the battle did not load");
        return;
    }
    const int frames = RunWarmUps(b); // as many frames as the warm-ups take
    if (frames == 0) {
        state.SkipWithError("a warm-up did not finish");
        return;
    }
    for (auto _ : state)
        for (int i = 0; i < frames; ++i) b.engine->Tick();
    state.counters["frames"] = frames;
}
BENCHMARK(BM_FrozenFrames)->Unit(benchmark::kMicrosecond);

void BM_BossCinematicBuilds(benchmark::State& state) {
    LoadedBattle b(true);
    if (!b.loaded) {
        state.SkipWithError("the big-boss battle did not load");
        return;
    }
    BaseCharacter* boss = b.battle->EnemyCharacter.Get();
    std::vector<std::string> pools;
    for (const auto* cutScene : {&boss->baseCutSceneBossIntro, &boss->baseCutSceneBossDead})
        if (cutScene->has_value() && !(*cutScene)->namePoolObject.empty()) pools.push_back((*cutScene)->namePoolObject);
    if (pools.size() != 2) {
        state.SkipWithError("the boss has not both cinematics");
        return;
    }
    for (auto _ : state)
        for (const std::string& pool : pools) {
            auto* cinematic =
                dynamic_cast<BaseCutSceneBoss*>(KFramework::PoolManager::I()->SpawnObject(boss->CharacterId, pool));
            if (cinematic == nullptr) {
                state.SkipWithError("a pool gave no big-boss cinematic");
                return;
            }
            cinematic->SetAllPart();
            cinematic->EndCutScene();
        }
}
BENCHMARK(BM_BossCinematicBuilds)->Unit(benchmark::kMicrosecond);

} // namespace
