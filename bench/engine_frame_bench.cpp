// One engine frame under a busy scene: 10,000 updating components and 1,000 live routines, the load of a
// battle with its fighters, skills, effects and screens all running. Also the cost of a routine's wait.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

// Does a little work in each slot so that the calls are not optimised away.
class Spinner : public Component {
public:
    float angle = 0.0f;
    float fixedSum = 0.0f;
    void Update() override { angle += Time::DeltaTime(); }
    void FixedUpdate() override { fixedSum += Time::FixedDeltaTime(); }
    void LateUpdate() override { GetTransform().SetLocalEulerAngles({0.0f, 0.0f, angle}); }
};

class RoutineHost : public Component {};

Routine EveryFrame(int& counter) {
    for (;;) {
        ++counter;
        co_await NextFrame();
    }
}

Routine EveryTenthOfASecond(int& counter) {
    for (;;) {
        ++counter;
        co_await WaitSeconds(0.1);
    }
}

// `spinners` components, ten per object, under 100 roots, and `routines` routines, half waiting a frame and
// half waiting game time.
void BuildScene(int spinners, int routines, int& counter) {
    std::vector<GameObject*> roots;
    for (int r = 0; r < 100; ++r) roots.push_back(GameObject::Create("Root" + std::to_string(r)));
    for (int i = 0; i < spinners / 10; ++i) {
        GameObject* go = GameObject::Create("Spinner", roots[i % roots.size()]);
        for (int c = 0; c < 10; ++c) go->AddComponent<Spinner>();
    }
    RoutineHost* host = GameObject::Create("Routines")->AddComponent<RoutineHost>();
    for (int i = 0; i < routines; ++i)
        host->StartCoroutine(i % 2 == 0 ? EveryFrame(counter) : EveryTenthOfASecond(counter));
}

void BM_Frame(benchmark::State& state) {
    Engine engine;
    int counter = 0;
    BuildScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), counter);
    engine.Tick(); // Start of every component
    for (auto _ : state) engine.Tick(1.0 / 60.0);
    benchmark::DoNotOptimize(counter);
    state.counters["components"] = static_cast<double>(state.range(0));
    state.counters["routines"] = static_cast<double>(state.range(1));
}
BENCHMARK(BM_Frame)->Args({10000, 1000})->Args({1000, 100})->Args({0, 0})->Unit(benchmark::kMicrosecond);

// Start and finish of short routines: what a burst of tweens-by-routine or hit effects costs.
void BM_RoutineStartToEnd(benchmark::State& state) {
    Engine engine;
    RoutineHost* host = GameObject::Create("Routines")->AddComponent<RoutineHost>();
    int counter = 0;
    auto once = [&counter]() -> Routine {
        ++counter;
        co_await NextFrame();
        ++counter;
    };
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) host->StartCoroutine(once());
        engine.Tick(1.0 / 60.0);
    }
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RoutineStartToEnd)->Unit(benchmark::kMicrosecond);

} // namespace
