// Cost of one tween pass and one animation pass, by how many are running. Figures are for people to read.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"

using namespace engine;

// Times single update passes over many running tweens or animators, and the building and finishing
// of a short sequence. The pass benchmarks share a pattern: fill a fresh engine, tick it once so
// that first-frame work is done, then call just the one system's Update in the loop. Their item
// count is iterations times n, which turns the rate into tweens or animators a second.
static void BM_TweenPass(benchmark::State& state) {
    Engine engine;
    const int n = int(state.range(0));
    std::vector<float> values(size_t(n), 0.0f);
    for (int i = 0; i < n; ++i) {
        // The tween's two lambdas keep this pointer, so `values` is sized up front and must not
        // grow while they run.
        float* v = &values[size_t(i)];
        // Endless loops keep all n tweens running however many iterations are timed; a one-second
        // tween that ended would leave the pass with less to do.
        Tweens::To<float>([v] { return *v; }, [v](const float& x) { *v = x; }, 1.0f, 1.0f)
            ->SetLoops(-1, LoopType::Yoyo)
            .SetEase(Ease::InOutQuad);
    }
    engine.Tick();
    for (auto _ : state) {
        TweenManager::I().Update();
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenPass)->Arg(100)->Arg(1000)->Arg(10000);

static void BM_TransformTweenPass(benchmark::State& state) {
    Engine engine;
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject* go = GameObject::Create("t");
        // Moves a transform instead of a plain float, so the cost of writing a position is
        // included.
        Tweens::LocalMove(go->GetTransform(), {1, 2, 0}, 1.0f)->SetLoops(-1, LoopType::Yoyo);
    }
    engine.Tick();
    for (auto _ : state) TweenManager::I().Update();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TransformTweenPass)->Arg(1000);

static void BM_SequenceBuildAndFinish(benchmark::State& state) {
    Engine engine;
    float a = 0, b = 0;
    for (auto _ : state) {
        auto seq = Tweens::NewSequence();
        seq->Append(Tweens::To<float>([&] { return a; }, [&](const float& v) { a = v; }, 1.0f, 0.2f))
            .Join(Tweens::To<float>([&] { return b; }, [&](const float& v) { b = v; }, 1.0f, 0.2f))
            .AppendInterval(0.1f)
            .AppendCallback([] {});
        // Jumps to the end instead of running frames through the 0.2 s tweens and the 0.1 s gap.
        seq->Complete();
        TweenManager::I().Update(); // sweeps the finished sequence
    }
}
BENCHMARK(BM_SequenceBuildAndFinish);

static void BM_AnimatorPass(benchmark::State& state) {
    Engine engine;
    std::vector<std::string> errors;
    Json clips, controller;
    ParseJson(R"({"clips":[{"name":"idle","length":1.0,"loop":true,"events":[{"time":0.5,"function":"Step"}]},
                           {"name":"run","length":0.6,"loop":true}]})", clips);
    // States refer to clips by the names in the library above. The library and the controller are
    // both added before any animator asks for "Bench".
    ParseJson(R"({"defaultState":"idle","states":[{"name":"idle","clip":"idle"},{"name":"run","clip":"run"}]})", controller);
    AnimationSystem::I().AddClipLibrary(ClipLibrary::Parse("Bench", clips, errors));
    AnimationSystem::I().AddController(AnimatorController::Parse("Bench", controller, errors));
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* a = GameObject::Create("fighter")->AddComponent<Animator>();
        a->SetController("Bench");
        // Odd-numbered animators start a fade to "run", so of 100 animators 50 stay in "idle" and
        // 50 are set blending.
        if (i % 2) a->CrossFade("run", 0.5f);
    }
    engine.Tick();
    for (auto _ : state) AnimationSystem::I().Update();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AnimatorPass)->Arg(100)->Arg(1000);
