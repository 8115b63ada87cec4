// What our facades cost over the libraries under them, side by side in one program: each facade benchmark
// has a raw twin doing the same work with the same answers.
//   casts:  Physics2D box and ray casts among 20 and 200 colliders, against Box2D's own broad phase with the
//           same exact sweep (box) or Box2D's ray cast (ray);
//   JSON:   the long-play player record written and read, against nlohmann::ordered_json dump and parse.
// The set-up checks that both sides give the same answers and reports any difference as a counter.
// Run with --benchmark_repetitions=5 --benchmark_report_aggregates_only=true and compare the medians.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "LongPlayRecord.h"
#include "data/record/SaveGameData.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/data/Json.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/ConvexShape2D.h"
#include "engine/physics/Physics2D.h"

using namespace engine;

namespace {

// ---- casts ----------------------------------------------------------------------------------------------------

constexpr float kPi = 3.14159265f;
constexpr float kCastLength = 10.0f;
constexpr int kCastCount = 512;

struct BoxSpec {
    glm::vec2 centre, size;
    float angle; // radians
};

struct CastSpec {
    glm::vec2 origin, size, dir;
    float angle; // radians
};

// A field of boxes of `count` colliders spread over an arena-sized area, with casts of fighter-probe size from
// places outside every box (so a ray's answer does not hinge on the inside rule, which Box2D lacks).
struct CastScene {
    std::vector<BoxSpec> boxes;
    std::vector<CastSpec> casts;

    explicit CastScene(int count) {
        Random random(1234 + static_cast<uint64_t>(count));
        const float half = count <= 20 ? 15.0f : 50.0f;
        for (int i = 0; i < count; ++i)
            boxes.push_back({{random.Range(-half, half), random.Range(-10.0f, 10.0f)},
                             {random.Range(0.5f, 3.0f), random.Range(0.5f, 3.0f)},
                             random.Range(0.0f, 0.5f * kPi)});
        while (static_cast<int>(casts.size()) < kCastCount) {
            const glm::vec2 origin{random.Range(-half, half), random.Range(-10.0f, 10.0f)};
            const float a = random.Range(0.0f, 2.0f * kPi);
            CastSpec c{origin, {random.Range(0.05f, 0.6f), random.Range(0.05f, 1.0f)}, {std::cos(a), std::sin(a)}, 0.0f};
            const ConvexShape2D probe = ConvexShape2D::Box(origin, c.size, c.angle);
            bool clear = true;
            for (const BoxSpec& b : boxes)
                if (ConvexShape2D::Overlap(probe, ConvexShape2D::Box(b.centre, b.size, b.angle))) clear = false;
            if (clear) casts.push_back(c);
        }
    }
};

// The facade: one collider per box in a fresh engine.
struct FacadeWorld {
    Engine engine;
    explicit FacadeWorld(const CastScene& scene) {
        Layers::Reset();
        for (const BoxSpec& b : scene.boxes) {
            GameObject* go = GameObject::Create("box");
            go->GetTransform().SetPosition(glm::vec3(b.centre, 0.0f));
            go->GetTransform().SetEulerAngles({0.0f, 0.0f, b.angle * 180.0f / kPi});
            go->AddComponent<BoxCollider2D>()->size = b.size;
        }
        engine.Tick(); // one step: the colliders are in the simulation as in a running game
    }
    RaycastHit2D Box(const CastSpec& c) const {
        return Physics2D::BoxCast(c.origin, c.size, c.angle * 180.0f / kPi, c.dir, kCastLength);
    }
    RaycastHit2D Ray(const CastSpec& c) const { return Physics2D::Raycast(c.origin, c.dir, kCastLength); }
};

struct RawAnswer {
    int index = -1; // the box hit, -1 for none
    float distance = 0.0f;
};

// Box2D alone: static bodies with box fixtures, its broad phase for candidates, then the same exact sweep
// on each candidate's shape (kept with the fixture) and the nearest hit, ties to the lower index.
struct RawWorld {
    b2World world{b2Vec2(0.0f, -9.81f)};
    std::vector<ConvexShape2D> shapes;

    explicit RawWorld(const CastScene& scene) {
        for (size_t i = 0; i < scene.boxes.size(); ++i) {
            const BoxSpec& b = scene.boxes[i];
            b2BodyDef def;
            def.position.Set(b.centre.x, b.centre.y);
            def.angle = b.angle;
            b2Body* body = world.CreateBody(&def);
            b2PolygonShape box;
            box.SetAsBox(0.5f * b.size.x, 0.5f * b.size.y);
            b2FixtureDef fd;
            fd.shape = &box;
            fd.userData.pointer = i;
            body->CreateFixture(&fd);
            shapes.push_back(ConvexShape2D::Box(b.centre, b.size, b.angle));
        }
        world.Step(0.02f, 8, 3);
    }

    struct Candidates : b2QueryCallback {
        std::vector<int> found;
        bool ReportFixture(b2Fixture* f) override {
            found.push_back(static_cast<int>(f->GetUserData().pointer));
            return true;
        }
    };

    RawAnswer Box(const CastSpec& c) {
        const ConvexShape2D shape = ConvexShape2D::Box(c.origin, c.size, c.angle);
        const b2Vec2 travel(c.dir.x * kCastLength, c.dir.y * kCastLength);
        b2AABB aabb;
        aabb.lowerBound = b2Min(shape.lower, shape.lower + travel);
        aabb.upperBound = b2Max(shape.upper, shape.upper + travel);
        mCandidates.found.clear();
        world.QueryAABB(&mCandidates, aabb);
        RawAnswer best;
        float bestDistance = std::numeric_limits<float>::max();
        for (int i : mCandidates.found) {
            CastHit2D hit;
            if (!ConvexShape2D::Cast(shape, c.dir, std::min(kCastLength, bestDistance + 2e-5f), shapes[i], hit)) continue;
            if (hit.distance < bestDistance - 1e-5f || (std::fabs(hit.distance - bestDistance) <= 1e-5f && i < best.index)) {
                bestDistance = hit.distance;
                best = {i, hit.distance};
            }
        }
        return best;
    }

    struct Closest : b2RayCastCallback {
        RawAnswer answer;
        float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float fraction) override {
            answer = {static_cast<int>(f->GetUserData().pointer), fraction * kCastLength};
            return fraction;
        }
    };

    RawAnswer Ray(const CastSpec& c) {
        Closest closest;
        const b2Vec2 from(c.origin.x, c.origin.y);
        world.RayCast(&closest, from, from + kCastLength * b2Vec2(c.dir.x, c.dir.y));
        return closest.answer;
    }

private:
    Candidates mCandidates;
};

int IndexOf(const RaycastHit2D& hit, const std::vector<Collider2D*>& colliders) {
    for (size_t i = 0; i < colliders.size(); ++i)
        if (hit.collider.Get() == colliders[i]) return static_cast<int>(i);
    return -1;
}

// Casts where the two sides disagree: another collider, or distances further apart than the sweeps' own
// precision (a grazing sweep stops within a millimetre; the facade's shapes also pass through the transform).
constexpr float kSameDistance = 2e-3f;
template <class Facade, class Raw>
int Differences(const CastScene& scene, const std::vector<Collider2D*>& colliders, Facade&& facade, Raw&& raw) {
    int differences = 0;
    for (const CastSpec& c : scene.casts) {
        const RaycastHit2D a = facade(c);
        const RawAnswer b = raw(c);
        if (IndexOf(a, colliders) != b.index || (b.index >= 0 && std::fabs(a.distance - b.distance) > kSameDistance))
            ++differences;
    }
    return differences;
}

std::vector<Collider2D*> CollidersInOrder() {
    std::vector<Collider2D*> out;
    for (Collider2D* c : Engine::I().FindObjectsOfType<Collider2D>()) out.push_back(c);
    return out;
}

void BM_BoxCast_Facade(benchmark::State& state) {
    const CastScene scene(static_cast<int>(state.range(0)));
    FacadeWorld facade(scene);
    RawWorld raw(scene);
    const int differences = Differences(scene, CollidersInOrder(), [&](const CastSpec& c) { return facade.Box(c); },
                                        [&](const CastSpec& c) { return raw.Box(c); });
    size_t i = 0;
    int64_t hits = 0;
    for (auto _ : state) {
        hits += facade.Box(scene.casts[i++ % scene.casts.size()]) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["differences"] = differences;
}
BENCHMARK(BM_BoxCast_Facade)->ArgName("colliders")->Arg(20)->Arg(200);

void BM_BoxCast_RawBox2D(benchmark::State& state) {
    const CastScene scene(static_cast<int>(state.range(0)));
    RawWorld raw(scene);
    size_t i = 0;
    int64_t hits = 0;
    for (auto _ : state) {
        hits += raw.Box(scene.casts[i++ % scene.casts.size()]).index >= 0 ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_BoxCast_RawBox2D)->ArgName("colliders")->Arg(20)->Arg(200);

void BM_RayCast_Facade(benchmark::State& state) {
    const CastScene scene(static_cast<int>(state.range(0)));
    FacadeWorld facade(scene);
    RawWorld raw(scene);
    const int differences = Differences(scene, CollidersInOrder(), [&](const CastSpec& c) { return facade.Ray(c); },
                                        [&](const CastSpec& c) { return raw.Ray(c); });
    size_t i = 0;
    int64_t hits = 0;
    for (auto _ : state) {
        hits += facade.Ray(scene.casts[i++ % scene.casts.size()]) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["differences"] = differences;
}
BENCHMARK(BM_RayCast_Facade)->ArgName("colliders")->Arg(20)->Arg(200);

void BM_RayCast_RawBox2D(benchmark::State& state) {
    const CastScene scene(static_cast<int>(state.range(0)));
    RawWorld raw(scene);
    size_t i = 0;
    int64_t hits = 0;
    for (auto _ : state) {
        hits += raw.Ray(scene.casts[i++ % scene.casts.size()]).index >= 0 ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_RayCast_RawBox2D)->ArgName("colliders")->Arg(20)->Arg(200);

// ---- the player record --------------------------------------------------------------------------------------

// Every part id of the record is in the table, so the read repairs nothing.
const SaveGameData::Limits kLimits{601, 5, 10};

void BM_RecordWrite_Facade(benchmark::State& state) {
    const SaveGameData d = LongPlayRecord();
    const bool same = ToJsonText(d) == ToJson(d).dump();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = ToJsonText(d);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["differences"] = same ? 0 : 1;
}
BENCHMARK(BM_RecordWrite_Facade);

// The library's own work: dumping a tree that is already built.
void BM_RecordWrite_RawDump(benchmark::State& state) {
    const Json tree = ToJson(LongPlayRecord());
    for (auto _ : state) {
        std::string text = tree.dump();
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_RecordWrite_RawDump);

// The game's read: parse, every field with its checks, the repairs.
void BM_RecordRead_Facade(benchmark::State& state) {
    const std::string text = ToJsonText(LongPlayRecord());
    {
        std::vector<std::string> warnings;
        const SaveGameData back = SaveGameData::FromSavedText(text, kLimits, warnings);
        state.counters["differences"] = ToJsonText(back) == text && warnings.empty() ? 0 : 1;
    }
    for (auto _ : state) {
        std::vector<std::string> warnings;
        SaveGameData d = SaveGameData::FromSavedText(text, kLimits, warnings);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_RecordRead_Facade);

// The codec alone: parse and read the fields (no repairs).
void BM_RecordRead_Codec(benchmark::State& state) {
    const std::string text = ToJsonText(LongPlayRecord());
    for (auto _ : state) {
        SaveGameData d;
        FromJsonText(text, d);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_RecordRead_Codec);

void BM_RecordRead_RawParse(benchmark::State& state) {
    const std::string text = ToJsonText(LongPlayRecord());
    for (auto _ : state) {
        Json j = Json::parse(text);
        benchmark::DoNotOptimize(j);
    }
}
BENCHMARK(BM_RecordRead_RawParse);

} // namespace
