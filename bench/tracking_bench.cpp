// The cost of one analytics event once tracking is ready: the rule lookup (100 rules on other events), the
// ids, the collector's queue and the cloud sink (the desktop service writing analytics.jsonl, or a double);
// and of storing a full held queue of 50 events.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "boot/GameBoot.h"
#include "framework/ProcessState.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/AnalyticsLog.h"
#include "engine/platform/LocalCloudServices.h"
#include "engine/platform/MemoryPreferences.h"
#include "engine/platform/NetworkInfo.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/ScriptedCloudServices.h"
#include "engine/platform/Settings.h"
#include "services/tracking/LocalAnalytics.h"
#include "services/tracking/TrackingManager.h"

namespace {

// Stands up a headless engine with a tracking manager, waits for it to become ready, gives it 100
// rules, and then times either single events or the saving of a held queue. The constructor's
// order matters: process state is reset first, the services go in next, and the manager is created
// last so that it starts with them in place. A flag picks the cloud sink, and both event
// benchmarks share one loop. Teardown drops the engine before the folder its services were given.
struct Bench {
    explicit Bench(bool desktopCloud) {
        KFramework::ProcessState::ResetForTests();
        // The process id keeps two runs at the same time out of each other's folder. Within one
        // process the path is the same for each Bench, so only one may be alive at a time: the
        // destructor removes the whole folder.
        folder = std::filesystem::temp_directory_path() / ("kfight-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        engine = std::make_unique<engine::Engine>();
        engine::PlatformServices::InstallTestDoubles(
            *engine, folder.string(),
            engine::Json{{"endpoints", {{"collector", "http://10.77.0.1:11111/tracking"}}},
                         {"tracking", {{"collector_prefix", "10.77."}}},
                         {"cloud", {{"latency_seconds", 0}}}});
        // The scripted network address begins with the collector prefix configured just above;
        // change the two together.
        engine->SetService<engine::NetworkInfo>(std::make_shared<engine::ScriptedNetworkInfo>(std::vector<std::string>{"10.77.0.3"}));
        if (desktopCloud) {
            engine::LocalCloudOptions o;
            o.settings = std::make_shared<engine::Settings>(engine::PlatformServices::GetSettings());
            o.preferences = std::make_shared<engine::MemoryPreferences>();
            o.log = std::make_shared<engine::AnalyticsLog>((folder / "analytics.jsonl").string());
            // Registered after the test doubles, so this is the cloud service in place when the
            // manager is created below.
            engine->SetService<engine::CloudServices>(std::make_shared<engine::LocalCloudServices>(std::move(o)));
        }
        manager = engine::GameObject::Create("Tracking")->AddComponent<TrackingManager>();
        // The start-up frames run here, so they stay out of the timed loops.
        engine->RunUntil([&] { return manager->IsTrackingReady; }, 120);
        std::string rules = "[";
        // Builds a JSON array, with a comma before each rule but the first. The events are named
        // other0 to other99, so none equals the tracked "level_end". The parameter "level" is one
        // the tracked event does carry, so it is the event name that rules them out.
        for (int i = 0; i < 100; ++i)
            rules += std::string(i ? "," : "") + R"({"eventName":"other)" + std::to_string(i) +
                     R"(","paramName":"level","paramValue":"3;9","comparisonMethod":"><","attributionEventName":"af"})";
        manager->UpdateCustomRuleData(rules + "]");
    }
    ~Bench() {
        engine.reset();
        KFramework::ProcessState::ResetForTests();
        std::filesystem::remove_all(folder);
    }
    // Returns the first sink of that type, or null when the manager has none, so callers must
    // check.
    LocalAnalytics* Collector() const {
        for (IAnalytic* sink : manager->Analytics)
            if (auto* c = dynamic_cast<LocalAnalytics*>(sink)) return c;
        return nullptr;
    }

    std::filesystem::path folder;
    std::unique_ptr<engine::Engine> engine;
    TrackingManager* manager = nullptr;
};

void TrackThroughBothSinks(benchmark::State& state, bool desktopCloud) {
    Bench b(desktopCloud);
    LocalAnalytics* collector = b.Collector();
    // Null when the desktop service is installed; the clearing below then skips it.
    auto* scripted = dynamic_cast<engine::ScriptedCloudServices*>(&engine::PlatformServices::GetCloud());
    int64_t n = 0;
    for (auto _ : state) {
        // The map is built inside the timing, so its four entries are part of the cost of an
        // event.
        ParameterMap p{{"level", 5}, {"level_mode", "story"}, {"play_time", 41.5f}, {"character", int64_t(1002003005)}};
        b.manager->TrackEvent("level_end", p);
        // Nobody drains the collector's queue or the double's record here; keep them small.
        if (++n % 1024 == 0) {
            // n already counts the event just sent, so the clears come after events 1024, 2048 and
            // so on, and their cost is spread over that many events.
            if (collector) collector->currentStack.clear();
            if (scripted) scripted->events.clear();
        }
    }
    state.counters["collector"] = collector ? 1 : 0;
}

void BM_TrackEventDesktopCloud(benchmark::State& state) { TrackThroughBothSinks(state, true); }
BENCHMARK(BM_TrackEventDesktopCloud);

void BM_TrackEventCloudDouble(benchmark::State& state) { TrackThroughBothSinks(state, false); }
BENCHMARK(BM_TrackEventCloudDouble);

void BM_SaveOfflineEventOf50(benchmark::State& state) {
    Bench b(false);
    // Drops whatever start-up may have queued, so the 50 events added below are the ones saved.
    b.manager->offlineEventData.events.clear();
    for (int i = 0; i < 50; ++i) {
        ParameterMap p{{"level", i}, {"level_mode", "story"}, {"play_time", 41.5f}, {"id", int64_t(i) * 1000}};
        b.manager->offlineEventData.AddEvent(true, "E" + std::to_string(i), &p);
    }
    size_t bytes = 0;
    for (auto _ : state) {
        // Marks the queue as changed before each save, so an iteration doesn't depend on how the
        // one before left the flag.
        b.manager->hasNewOfflineEvent = true;
        b.manager->SaveOfflineEvent();
        // Reading the stored text back is inside the timing as well.
        bytes = engine::PlatformServices::GetPreferences().GetString(TrackingManager::OfflineEventKey).size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveOfflineEventOf50);

} // namespace
