// Template instantiation and scene loading: what a pooled skill, a screen or a map costs to build.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/SceneManager.h"
#include "engine/data/Template.h"

using namespace engine;

namespace {

// Generates a screen as JSON, with a panel that points at its labels by path, and times turning it
// into live objects. One benchmark times the build with its teardown, another a scene holding
// eight such screens, and the last the build alone. Each parses or registers its description
// before the loop, so that only the work on objects is measured, and each destroys what it built
// in the same iteration, so live objects don't pile up between iterations.
class BenchLabel : public Component {
public:
    std::string text;
    int size = 10;
    glm::vec4 color{1.0f};
    KF_FIELDS(BenchLabel, text, size, color)
};
class BenchPanel : public Component {
public:
    std::vector<Ref<BenchLabel>> labels;
    Ref<GameObject> body;
    KF_FIELDS(BenchPanel, labels, body)
};
KF_REGISTER_COMPONENT(BenchLabel)
KF_REGISTER_COMPONENT(BenchPanel)

// A root panel over `rows` rows of three labels each, every label referenced by the panel.
Json Screen(int rows) {
    Json children = Json::array();
    Json refs = Json::array();
    for (int r = 0; r < rows; ++r) {
        Json row = {{"name", "Row" + std::to_string(r)}, {"children", Json::array()}};
        for (int c = 0; c < 3; ++c) {
            std::string name = "Cell" + std::to_string(c);
            row["children"].push_back({{"name", name},
                                       {"transform", {{"position", {c * 10, r * 10, 0}}}},
                                       {"components", {{{"type", "BenchLabel"}, {"text", "cell"}, {"size", 24}}}}});
            // Cell names repeat from row to row, so the reference carries the row as well: r = 2
            // and c = 1 give "Row2/Cell1".
            refs.push_back("Row" + std::to_string(r) + "/" + name);
        }
        children.push_back(row);
    }
    // The body reference names Row0, so `rows` must be at least 1 for it to have a target.
    return {{"name", "Screen"}, {"components", {{{"type", "BenchPanel"}, {"labels", refs}, {"body", "Row0"}}}}, {"children", children}};
}

void BM_InstantiateTemplate(benchmark::State& state) {
    Engine engine;
    auto t = Template::FromJson(Screen(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        GameObject* root = t->Instantiate();
        benchmark::DoNotOptimize(root);
        engine.DestroyImmediate(root);
        engine.Tick(); // releases the destroyed objects
    }
    // One root, and for each row the row object and its three cells: 4 rows make 17 objects, 128
    // rows make 513.
    state.counters["objects"] = static_cast<double>(1 + state.range(0) * 4);
}
BENCHMARK(BM_InstantiateTemplate)->Arg(4)->Arg(32)->Arg(128);

void BM_LoadAndUnloadScene(benchmark::State& state) {
    Engine engine;
    SceneManager& scenes = SceneManager::I();
    Json scene = {{"roots", Json::array()}};
    for (int i = 0; i < 8; ++i) {
        Json root = Screen(static_cast<int>(state.range(0)));
        // Gives the eight roots distinct names, Root0 to Root7, in place of the shared "Screen".
        // With 32 rows each root has 129 objects, so the scene has 1032.
        root["name"] = "Root" + std::to_string(i);
        scene["roots"].push_back(root);
    }
    scenes.AddSource("Scenes/Bench", scene);
    for (auto _ : state) {
        Scene* s = scenes.LoadScene("Scenes/Bench", LoadSceneMode::Additive);
        scenes.UnloadScene(s);
        // The tick is timed too, so the figure covers the load, the unload and the frame after
        // them.
        engine.Tick();
    }
}
BENCHMARK(BM_LoadAndUnloadScene)->Arg(8)->Arg(32);

} // namespace

namespace {
// Building alone (the copies are destroyed outside the timing).
void BM_InstantiateOnly(benchmark::State& state) {
    Engine engine;
    auto t = Template::FromJson(Screen(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        GameObject* root = t->Instantiate();
        // Pausing has an overhead of its own in Google Benchmark, which weighs most on the 4-row
        // case.
        state.PauseTiming();
        engine.DestroyImmediate(root);
        engine.Tick();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateOnly)->Arg(4)->Arg(32)->Arg(128);
} // namespace
