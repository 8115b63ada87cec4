// The long run: the real game headless (App, as `kfight --headless --input-script` runs it) playing a loop
// script over and over: hub -> fight -> result screens and offers -> hub. After every return to the hub it
// samples the resident memory, the heap in use, the frame time since the last sample and the counts the
// engine can give (objects, components, the per-frame phase lists, routines, tweens, textures, pools and the
// copies they keep), and prints one line per fight.
//
//   long_run [--minutes M | --fights N] [--script FILE] [--seed N] [--render WxH] [--csv FILE]
//   --minutes M      game time to play (default 60); the run stops at the first return to the hub past it
//   --fights N       stop after N fights instead (ctest's short form)
//   --script FILE    the loop (an input script whose steps repeat; default tools/long_run/lose_loop.json)
//   --render WxH     draw every frame into a headless view of that size (default: no drawing, as kfight
//                    --headless without screenshots)
//   --csv FILE       also write the samples as CSV
//   --kill-after N   SIGKILL itself right after the sample of fight N, so a heap profiler run over it
//                    (heaptrack) lists everything still allocated at that moment: two runs, diffed, show
//                    what grows
//
// It exits 1 when the loop fails (a step times out, an error is logged), when a count is higher in the last
// quarter of the run than it ever was in the first quarter (growth from loop to loop), or, on a run of at
// least 20 minutes, when the resident memory (median of five samples) or the frame's CPU time (the least of
// five) at the end is more than 5 % above that after the first 10 minutes. Pools may fill up to what the busiest fight needed, which the first quarter
// has already seen. The message "the game quit" from the script at the end is the long run stopping it.
#include <malloc.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/InputScriptPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/data/Json.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/TweenManager.h"
#include "framework/pool/ObjectPool.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kHub = "[@CanvasManager]/UI/Menu/EditHeroMenu";
constexpr const char* kBattle = "[@CanvasManager]/UI/Menu/BattleMenu";
// Frames after the hub shows before a sample, so the menu's opening tweens have settled the same way each time.
constexpr int kSettleFrames = 60;
constexpr double kTolerance = 0.05;
constexpr double kReferenceMinutes = 10.0;

struct Options {
    double minutes = 60.0;
    int fights = 0;
    std::string script = KF_SOURCE_DIR "/tools/long_run/lose_loop.json";
    std::optional<uint64_t> seed;
    std::string render;
    std::string csv;
    int killAfter = 0;
};

// What one sample holds; the counts are compared for growth, the rest are figures.
struct Sample {
    int fight = 0;
    double gameMinutes = 0.0;
    long frames = 0;
    double rssMb = 0.0;
    double heapMb = 0.0;
    double cpuUsPerFrame = 0.0;  // the main thread's CPU time per frame since the last sample
    double wallUsPerFrame = 0.0;
    int errors = 0;
    std::vector<long> counts;
};

// "awoken" (the engine's list for application events) is pruned each time it doubles, so it saws between
// the live count and twice that: shown, not compared (the engine's tests hold its bound).
const std::vector<const char*> kCountNames = {"objects", "components", "awoken", "update", "fixed", "late",
                                              "routines", "tweens", "textures", "pools", "pooled"};

long CountObjects(const engine::GameObject& o) {
    long n = 1;
    for (const auto& c : o.Children()) n += CountObjects(*c);
    return n;
}

std::vector<long> EngineCounts(engine::Engine& engine) {
    long objects = 0;
    for (engine::Scene* s : engine.LoadedScenes())
        if (s)
            for (const auto& r : s->Roots()) objects += CountObjects(*r);
    long pooled = 0;
    auto pools = engine.FindObjectsOfType<KFramework::ObjectPool>(true);
    for (auto* p : pools) pooled += long(p->availableObjects.size());
    const auto phases = engine.PhaseListSizes();
    return {objects,
            long(engine.LiveComponentCount()),
            long(engine.AwokenListSize()),
            long(phases.update),
            long(phases.fixedUpdate),
            long(phases.lateUpdate),
            long(engine.Routines().LiveCount()),
            long(engine::TweenManager::I().Count()),
            long(engine::Texture2D::LiveCount()),
            long(pools.size()),
            pooled};
}

double ResidentMb() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double ThreadCpuUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

bool Shown(const char* path) {
    engine::GameObject* o = InputScriptPlayer::Resolve(path);
    return o && o->ActiveInHierarchy();
}

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        std::optional<std::string> v;
        if (a == "--minutes" && (v = next())) o.minutes = std::atof(v->c_str());
        else if (a == "--fights" && (v = next())) o.fights = std::atoi(v->c_str());
        else if (a == "--script" && (v = next())) o.script = *v;
        else if (a == "--seed" && (v = next())) o.seed = std::strtoull(v->c_str(), nullptr, 10);
        else if (a == "--render" && (v = next())) o.render = *v;
        else if (a == "--csv" && (v = next())) o.csv = *v;
        else if (a == "--kill-after" && (v = next())) o.killAfter = std::atoi(v->c_str());
        else {
            std::fprintf(stderr, "long_run: bad or incomplete option '%s'\n", a.c_str());
            return std::nullopt;
        }
    }
    if (o.minutes <= 0.0 && o.fights <= 0) {
        std::fprintf(stderr, "long_run: --minutes or --fights must be above 0\n");
        return std::nullopt;
    }
    return o;
}

// The loop script repeated often enough for the run, with its saves folder made absolute, written beside
// the data; the steps are read as the game reads them, so a bad loop fails here with the game's message.
bool WriteRepeatedScript(const Options& o, const fs::path& out, std::string* error) {
    std::ifstream in(o.script);
    std::stringstream text;
    text << in.rdbuf();
    engine::Json j;
    if (!in || !engine::ParseJson(text.str(), j, error) || !j.is_object() || !j.contains("steps") ||
        !j["steps"].is_array() || j["steps"].empty()) {
        if (error->empty()) *error = o.script + ": not a script with steps";
        return false;
    }
    if (j.contains("saves") && j["saves"].is_string())
        j["saves"] = (fs::absolute(o.script).parent_path() / j["saves"].get<std::string>()).lexically_normal().string();
    // A loop of the lose path is about 40 s of game time; far more repeats than the run needs cost nothing.
    const int repeats = o.fights > 0 ? o.fights : std::max(8, int(o.minutes * 4.0));
    engine::Json steps = engine::Json::array();
    for (int r = 0; r < repeats; ++r)
        for (const auto& s : j["steps"]) steps.push_back(s);
    j["steps"] = steps;
    j["failOnError"] = false; // errors are counted per fight here (a capture of a whole hour would grow)
    std::ofstream f(out);
    f << engine::DumpJson(j, 1);
    if (!f) {
        *error = "cannot write " + out.string();
        return false;
    }
    return InputScript::Load(out.string(), error).has_value();
}

// The highest value of each count over the samples [from, to).
std::vector<long> Highest(const std::vector<Sample>& s, size_t from, size_t to) {
    std::vector<long> m(kCountNames.size(), 0);
    for (size_t i = from; i < to && i < s.size(); ++i)
        for (size_t k = 0; k < m.size(); ++k) m[k] = std::max(m[k], s[i].counts[k]);
    return m;
}

// The median (or the least) of a field over the samples [from, to). A median is not moved by one odd sample;
// the least CPU time per frame is the one least inflated by other work on the machine.
double Median(const std::vector<Sample>& s, size_t from, size_t to, double Sample::*field) {
    std::vector<double> v;
    for (size_t i = from; i < to && i < s.size(); ++i) v.push_back(s[i].*field);
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

double Least(const std::vector<Sample>& s, size_t from, size_t to, double Sample::*field) {
    double m = 0.0;
    for (size_t i = from; i < to && i < s.size(); ++i) m = i == from ? s[i].*field : std::min(m, s[i].*field);
    return m;
}

} // namespace

int main(int argc, char** argv) {
    auto options = ParseOptions(argc, argv);
    if (!options) return 2;
    const Options& o = *options;
    std::string tmpl = (fs::temp_directory_path() / "kfight-long-run-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        std::fprintf(stderr, "long_run: no temporary folder can be made\n");
        return 1;
    }
    const fs::path work = tmpl;
    const fs::path scriptFile = work / "loop.json";
    std::string error;
    if (!WriteRepeatedScript(o, scriptFile, &error)) {
        std::fprintf(stderr, "long_run: %s\n", error.c_str());
        fs::remove_all(work);
        return 1;
    }

    CommandLine cl;
    cl.headless = true;
    cl.inputScript = scriptFile.string();
    cl.dataDir = (work / "data").string();
    cl.seed = o.seed;
    if (!o.render.empty()) {
        int w = 0, h = 0;
        if (std::sscanf(o.render.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
            std::fprintf(stderr, "long_run: --render takes WxH, not '%s'\n", o.render.c_str());
            fs::remove_all(work);
            return 2;
        }
        cl.width = w;
        cl.height = h;
        cl.screenshot = (work / "last.png").string();
    }
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);

    std::vector<Sample> samples;
    bool inBattle = false, stopped = false;
    int settle = -1;
    long framesAtSample = 0;
    double cpuAtSample = ThreadCpuUs();
    auto wallAtSample = std::chrono::steady_clock::now();
    std::optional<engine::LogCapture> capture;
    capture.emplace();

    std::printf("%6s %8s %8s %8s %8s %8s %8s %6s", "fight", "minutes", "frames", "rss_mb", "heap_mb", "cpu_us",
                "wall_us", "errors");
    for (const char* n : kCountNames) std::printf(" %10s", n);
    std::printf("\n");

    App app(cl);
    app.SetBeforeFrame([&](engine::Engine& engine, int frame) {
        if (stopped) return;
        // The battle menu is built (and briefly shown) at start-up: a fight is the battle menu without the hub.
        if (Shown(kBattle) && !Shown(kHub)) inBattle = true;
        if (inBattle && settle < 0 && Shown(kHub)) settle = kSettleFrames;
        if (settle < 0 || --settle > 0) return;
        settle = -1;
        inBattle = false;
        Sample s;
        s.fight = int(samples.size()) + 1;
        s.frames = frame;
        s.gameMinutes = double(frame) * engine.Settings().headlessDelta / 60.0;
        s.rssMb = ResidentMb();
        s.heapMb = double(mallinfo2().uordblks) / (1024.0 * 1024.0);
        const double cpu = ThreadCpuUs();
        const auto wall = std::chrono::steady_clock::now();
        const double frames = double(std::max(1L, frame - framesAtSample));
        s.cpuUsPerFrame = (cpu - cpuAtSample) / frames;
        s.wallUsPerFrame = std::chrono::duration<double, std::micro>(wall - wallAtSample).count() / frames;
        framesAtSample = frame;
        cpuAtSample = cpu;
        wallAtSample = wall;
        s.errors = capture->Count(engine::LogLevel::Error);
        for (const auto& e : capture->Errors()) std::fprintf(stderr, "long_run: fight %d logged: %s\n", s.fight, e.c_str());
        capture->Clear();
        s.counts = EngineCounts(engine);
        std::printf("%6d %8.2f %8ld %8.1f %8.1f %8.1f %8.1f %6d", s.fight, s.gameMinutes, s.frames, s.rssMb, s.heapMb,
                    s.cpuUsPerFrame, s.wallUsPerFrame, s.errors);
        for (long c : s.counts) std::printf(" %10ld", c);
        std::printf("\n");
        std::fflush(stdout);
        samples.push_back(s);
        if (o.killAfter > 0 && s.fight == o.killAfter) raise(SIGKILL);
        if ((o.fights > 0 && s.fight >= o.fights) || (o.fights <= 0 && s.gameMinutes >= o.minutes)) {
            stopped = true;
            engine.RequestQuit();
        }
    });
    const int rc = app.Run();
    capture.reset();

    bool ok = true;
    auto fail = [&](const std::string& why) {
        std::printf("FAULT: %s\n", why.c_str());
        ok = false;
    };
    if (!stopped) fail("the loop ended before the run was done (exit " + std::to_string(rc) + "; see above)");
    int errors = 0;
    for (const Sample& s : samples) errors += s.errors;
    if (errors > 0) fail(std::to_string(errors) + " error line(s) logged");

    if (samples.size() >= 4) {
        const size_t quarter = std::max<size_t>(1, samples.size() / 4);
        // The first fight loads what every later fight shares: the reference starts after it.
        const auto early = Highest(samples, 1, 1 + quarter);
        const auto late = Highest(samples, samples.size() - quarter, samples.size());
        for (size_t k = 0; k < kCountNames.size(); ++k)
            if (late[k] > early[k] && kCountNames[k] != std::string("awoken"))
                fail(std::string(kCountNames[k]) + " grew: at most " + std::to_string(early[k]) + " in fights 2-" +
                     std::to_string(1 + quarter) + ", " + std::to_string(late[k]) + " in the last " +
                     std::to_string(quarter));
    } else {
        fail("fewer than 4 fights: nothing to compare");
    }

    // Memory and frame time at 10 minutes against the end, over the five samples around each point: the
    // median resident memory and heap, the least CPU time per frame (the wall time is shown, not compared).
    if (!samples.empty() && samples.back().gameMinutes >= 2.0 * kReferenceMinutes) {
        size_t ref = 0;
        while (ref + 1 < samples.size() && samples[ref].gameMinutes < kReferenceMinutes) ++ref;
        const size_t n = samples.size(), from = ref >= 2 ? ref - 2 : 0;
        auto at10 = [&](double Sample::*f) { return Median(samples, from, from + 5, f); };
        auto atEnd = [&](double Sample::*f) { return Median(samples, n - 5, n, f); };
        const double rss10 = at10(&Sample::rssMb), rssEnd = atEnd(&Sample::rssMb);
        const double cpu10 = Least(samples, from, from + 5, &Sample::cpuUsPerFrame);
        const double cpuEnd = Least(samples, n - 5, n, &Sample::cpuUsPerFrame);
        std::printf("at %.1f min: rss %.1f MB, heap %.1f MB, cpu %.1f us/frame (least), wall %.1f us/frame; at the "
                    "end (%.1f min): rss %.1f MB, heap %.1f MB, cpu %.1f us/frame (least), wall %.1f us/frame\n",
                    samples[ref].gameMinutes, rss10, at10(&Sample::heapMb), cpu10, at10(&Sample::wallUsPerFrame),
                    samples.back().gameMinutes, rssEnd, atEnd(&Sample::heapMb), cpuEnd,
                    atEnd(&Sample::wallUsPerFrame));
        if (rssEnd > rss10 * (1.0 + kTolerance)) fail("the resident memory grew by more than 5 %");
        if (cpuEnd > cpu10 * (1.0 + kTolerance)) fail("the frame time grew by more than 5 %");
    }
    if (!o.csv.empty()) {
        std::ofstream csv(o.csv);
        csv << "fight,minutes,frames,rss_mb,heap_mb,cpu_us,wall_us,errors";
        for (const char* n : kCountNames) csv << ',' << n;
        csv << '\n';
        for (const Sample& s : samples) {
            csv << s.fight << ',' << s.gameMinutes << ',' << s.frames << ',' << s.rssMb << ',' << s.heapMb << ','
                << s.cpuUsPerFrame << ',' << s.wallUsPerFrame << ',' << s.errors;
            for (long c : s.counts) csv << ',' << c;
            csv << '\n';
        }
    }
    std::printf("long run: %zu fights, %.1f minutes of game time, %s\n", samples.size(),
                samples.empty() ? 0.0 : samples.back().gameMinutes, ok ? "no growth" : "FAILED");
    std::error_code ec;
    fs::remove_all(work, ec);
    return ok ? 0 : 1;
}
