// Figures for the 2D physics facade: box casts among many colliders, and a world step with a fight's worth
// of bodies. Run with --benchmark_repetitions=5 --benchmark_report_aggregates_only=true.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

using namespace engine;

namespace {

BoxCollider2D* Box(glm::vec2 centre, glm::vec2 size, float angle) {
    GameObject* go = GameObject::Create("box");
    go->GetTransform().SetPosition(glm::vec3(centre, 0.0f));
    go->GetTransform().SetEulerAngles({0.0f, 0.0f, angle});
    auto* box = go->AddComponent<BoxCollider2D>();
    box->size = size;
    return box;
}

struct Cast {
    glm::vec2 origin, size, dir;
    float angle;
};

// 10,000 box casts (first hit, 10 m) from random places in random directions among 200 boxes.
void BM_BoxCasts10kAmong200Colliders(benchmark::State& state) {
    Layers::Reset();
    Engine engine;
    Random random(42);
    for (int i = 0; i < 200; ++i)
        Box({random.Range(-50.0f, 50.0f), random.Range(-20.0f, 20.0f)}, {random.Range(0.5f, 3.0f), random.Range(0.5f, 3.0f)},
            random.Range(0.0f, 90.0f));
    std::vector<Cast> casts;
    for (int i = 0; i < 10000; ++i) {
        const float a = random.Range(0.0f, 6.2831853f);
        casts.push_back({{random.Range(-50.0f, 50.0f), random.Range(-20.0f, 20.0f)},
                         {random.Range(0.3f, 1.5f), random.Range(0.3f, 2.0f)},
                         {std::cos(a), std::sin(a)},
                         random.Range(0.0f, 45.0f)});
    }
    int64_t hits = 0;
    for (auto _ : state) {
        for (const Cast& c : casts) {
            const RaycastHit2D hit = Physics2D::BoxCast(c.origin, c.size, c.angle, c.dir, 10.0f);
            hits += hit ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hit_share"] = static_cast<double>(hits) / (static_cast<double>(state.iterations()) * 10000.0);
}
BENCHMARK(BM_BoxCasts10kAmong200Colliders)->Unit(benchmark::kMillisecond);

// One 0.02 s step of a world with 20 walking capsule bodies between a floor and two walls.
void BM_WorldStep20Bodies(benchmark::State& state) {
    Layers::Reset();
    Engine engine;
    Box({0.0f, -0.5f}, {60.0f, 1.0f}, 0.0f);
    Box({-30.5f, 5.0f}, {1.0f, 12.0f}, 0.0f);
    Box({30.5f, 5.0f}, {1.0f, 12.0f}, 0.0f);
    std::vector<Rigidbody2D*> bodies;
    for (int i = 0; i < 20; ++i) {
        GameObject* go = GameObject::Create("fighter");
        go->GetTransform().SetPosition({-28.0f + 2.8f * static_cast<float>(i), 1.2f + 0.1f * static_cast<float>(i % 3), 0.0f});
        auto* body = go->AddComponent<Rigidbody2D>();
        body->mass = 70.0f;
        body->fixedRotation = true;
        go->AddComponent<CapsuleCollider2D>()->size = {0.6f, 2.0f};
        bodies.push_back(body);
    }
    PhysicsWorld& world = PhysicsWorld::Get();
    for (int i = 0; i < 50; ++i) world.Simulate(0.02f); // settle on the floor
    int64_t step = 0;
    for (auto _ : state) {
        // Walk back and forth so contacts keep changing.
        const float speed = (step++ / 50) % 2 == 0 ? 2.0f : -2.0f;
        for (size_t i = 0; i < bodies.size(); ++i)
            bodies[i]->SetVelocity({i % 2 == 0 ? speed : -speed, bodies[i]->Velocity().y});
        world.Simulate(0.02f);
    }
    benchmark::DoNotOptimize(bodies.front()->Position());
}
BENCHMARK(BM_WorldStep20Bodies)->Unit(benchmark::kMicrosecond);

} // namespace
