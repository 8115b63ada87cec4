// One battle frame with skills in play, on a plain stage: two default-kit fighters whose skill and ultimate
// are kept going (restarted outside the timing when they end), two big-boss bullets kept flying from the
// second fighter's pools, and 20 live pooled effects (respawned as they hide). Beside it the same frame with no
// skill or effect running, so the difference is what the skills cost a frame.
// Run with --benchmark_repetitions=5 --benchmark_report_aggregates_only=true.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "engine/core/GameObject.h"
#include "fight/FightStage.h"
#include "fight/ai/AIControl.h"
#include "fight/character/BaseCharacter.h"
#include "fight/states/CharacterNormalSkillState.h"
#include "fight/states/CharacterUltimateState.h"
#include "framework/pool/PoolManager.h"
#include "skills/BaseEffect.h"
#include "skills/BaseSkill.h"

namespace {

class SkillFrame {
public:
    explicit SkillFrame(bool skills) : mSkills(skills) {
        FightStage::UseHeroes("Bramblejack", "Kestra");
        stage = std::make_unique<FightStage>();
        a = stage->CreateFighter(FightStage::Player, "Bramblejack", -1.5f);
        b = stage->CreateFighter(FightStage::Npc, "Kestra", 1.5f);
        stage->Bind(a, b);
        if (auto* ai = b->GetComponent<AIControl>()) ai->SetEnabled(false);
        // The big boss's bullet on the second fighter's pools, so two of them can fly beside its ultimate.
        KFramework::IntPoolData bullet;
        bullet.namePoolObject = "Boss_Hit_03";
        bullet.templateLink = "Prefabs/Skills/Boss/Boss_Hit_03";
        bullet.num = 2;
        // The manager spawns only from templates some fighter's list cached: a spare id's list first.
        KFramework::PoolManager::I()->CacheCharacterData(b->CharacterId + 100, {bullet});
        KFramework::PoolManager::I()->AddCachePoolData(b->CharacterId, bullet);
        a->SetIsPause(false);
        b->SetIsPause(false);
        engine->RunFrames(3);
    }
    ~SkillFrame() { stage.reset(); }

    // Keeps every skill, bullet and effect going; outside the timing.
    void Refill() {
        if (!mSkills) return;
        a->SetHP(a->maxHP);
        b->SetHP(b->maxHP);
        if (a->stateID() == StateID::IdleStateID) {
            a->SetMP(a->maxMP);
            a->ChangeState(a->normalSkillState.get(), false);
        }
        if (b->stateID() == StateID::IdleStateID) {
            b->SetMP(b->maxMP);
            b->ChangeState(b->ultimateState.get(), false);
        }
        bullets.erase(std::remove_if(bullets.begin(), bullets.end(),
                                     [](const engine::Ref<BaseSkill>& s) { return !s || !s->IsRunning(); }),
                      bullets.end());
        while (bullets.size() < 2) {
            BaseSkill* s = b->SpawnSkillFromPool("Boss_Hit_03");
            if (s == nullptr) break;
            s->StartSkill(b);
            bullets.emplace_back(s);
        }
        effects.erase(std::remove_if(effects.begin(), effects.end(),
                                     [](const engine::Ref<BaseEffect>& e) {
                                         return !e || !e->GetGameObject()->ActiveInHierarchy();
                                     }),
                      effects.end());
        while (effects.size() < 20) {
            BaseEffect* e = a->SpawnEffectFromPool(effects.size() % 2 ? "normalHitEffect" : "hardHitEffect");
            if (e == nullptr) break;
            e->GetTransform().SetPosition(glm::vec3(-2.0f + 0.2f * static_cast<float>(effects.size()), 1.0f, 0.0f));
            e->StartEffect();
            effects.emplace_back(e);
        }
    }

    BenchGame game{"kfight-skills-bench", 5};
    engine::Engine* engine = game.engine.get();
    std::unique_ptr<FightStage> stage;
    BaseCharacter* a = nullptr;
    BaseCharacter* b = nullptr;
    std::vector<engine::Ref<BaseSkill>> bullets;
    std::vector<engine::Ref<BaseEffect>> effects;

private:
    bool mSkills;
};

void RunFrames(benchmark::State& state, bool skills) {
    SkillFrame frame(skills);
    for (auto _ : state) {
        state.PauseTiming();
        frame.Refill();
        state.ResumeTiming();
        frame.engine->Tick();
    }
    state.counters["effects"] = static_cast<double>(frame.effects.size());
}

void BM_SkillsFrame(benchmark::State& state) { RunFrames(state, true); }
void BM_QuietFrame(benchmark::State& state) { RunFrames(state, false); }

BENCHMARK(BM_SkillsFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QuietFrame)->Unit(benchmark::kMicrosecond);

} // namespace
