// Real battles without the hub: the tables booted in a throw-away data folder, both builds and the run state
// set as the hub sets them, the map scene loaded by its build index, the battle loader awaited, the referee
// running the fight and the unload at the end. The player's side is an input bot on the engine's scripted
// input (the real input path); the opponent is its own AI.
//
//   battle_sim [--player HERO] [--enemy HERO] [--boss] [--map ID] [--seed N] [--class NAME]
//              [--first-run] [--tutorial] [--lose-streak N] [--difficulty 0-2] [--mode 0-4] [--remote-rule]
//              [--max-game-seconds S] [--max-frames N] [--screenshot-at FRAME FILE]... [--set KEY=VALUE]...
//   battle_sim --play [...]                 the window, the player on the keys (README: Controls)
//   battle_sim --soak N [--jobs J] [--seed N] [--max-game-seconds S] [--screen]
//   --screen                                the battle screen runs the fight (FIGHT, HUD, x2, KO, the result
//                                           screen's push) in place of the referee
//
// One battle prints one JSON line (heroes, seed, pair class, map, winner, frames, frame µs, exceptions,
// error lines, soft lock, load). A soak runs N battles as separate processes over every pair class (ordered
// hero pairs with mirrors, each hero against each boss, the battle tutorial, the first battle, losing
// streaks, every map), prints every line and a summary line, and exits 1 when any battle did. A battle exits
// 1 on an exception caught by the engine's boundary, a soft lock (no knock-out within --max-game-seconds,
// default 300, or the frame cap, which catches game time stuck at 0) or a failed load (named on stderr).
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigBigBossInfo.h"
#include "data/tables/ConfigCharacters.h"
#include "data/tables/ConfigDataManager.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Json.h"
#include "engine/data/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/LayerSettings.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/GameWindow.h"
#include "engine/render/HeadlessView.h"
#include "fight/BattleCamera.h"
#include "fight/BattleManager.h"
#include "fight/BattleMenu.h"
#include "fight/FightReferee.h"
#include "fight/FightServices.h"
#include "fight/FightStage.h"
#include "fight/arena/BattleInputBot.h"
#include "fight/arena/MapInfo.h"
#include "fight/character/BaseCharacter.h"
#include "framework/ui/CanvasManager.h"

namespace {

struct Shot {
    int frame = 0;
    std::string file;
};

struct Options {
    std::string player = "Corvin";
    std::string enemy = "Talvok";
    bool boss = false;
    int map = 0; // 0: drawn from the seed
    uint64_t seed = 1;
    std::string pairClass = "pair";
    bool firstRun = false;
    bool tutorial = false;
    int loseStreak = 0;
    int difficulty = 1;
    int mode = 0;
    bool remoteRule = false;
    double maxGameSeconds = 300.0;
    int maxFrames = 0; // 0: from the game seconds
    std::vector<Shot> shots;
    std::vector<std::string> settings;
    bool play = false;
    bool screen = false;
    int soak = 0;
    int jobs = 4;
};

std::optional<Options> Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--boss") o.boss = true;
        else if (a == "--first-run") o.firstRun = true;
        else if (a == "--tutorial") o.tutorial = true;
        else if (a == "--remote-rule") o.remoteRule = true;
        else if (a == "--play") o.play = true;
        else if (a == "--screen") o.screen = true;
        else if (a == "--player" && (v = next())) o.player = v;
        else if (a == "--enemy" && (v = next())) o.enemy = v;
        else if (a == "--map" && (v = next())) o.map = std::atoi(v);
        else if (a == "--seed" && (v = next())) o.seed = std::strtoull(v, nullptr, 10);
        else if (a == "--class" && (v = next())) o.pairClass = v;
        else if (a == "--lose-streak" && (v = next())) o.loseStreak = std::atoi(v);
        else if (a == "--difficulty" && (v = next())) o.difficulty = std::clamp(std::atoi(v), 0, 2);
        else if (a == "--mode" && (v = next())) o.mode = std::clamp(std::atoi(v), 0, 4);
        else if (a == "--max-game-seconds" && (v = next())) o.maxGameSeconds = std::atof(v);
        else if (a == "--max-frames" && (v = next())) o.maxFrames = std::atoi(v);
        else if (a == "--soak" && (v = next())) o.soak = std::atoi(v);
        else if (a == "--jobs" && (v = next())) o.jobs = std::max(1, std::atoi(v));
        else if (a == "--set" && (v = next())) o.settings.push_back(v);
        else if (a == "--screenshot-at" && i + 2 < argc) {
            Shot s;
            s.frame = std::atoi(argv[++i]);
            s.file = argv[++i];
            o.shots.push_back(s);
        } else {
            std::fprintf(stderr, "battle_sim: unknown or incomplete option %s (see the top of tools/battle_sim.cpp)\n",
                         a.c_str());
            return std::nullopt;
        }
    }
    return o;
}

std::string JsonLine(const engine::Json& j) { return j.dump(); }

struct BattleResult {
    engine::Json line;
    bool failed = false;
};

// The run state the hub would set for this battle.
void SetUpRun(const Options& o, GameData& record) {
    *record.CurrentCharacter() = *FightStage::HeroBuild(o.player);
    *record.CurrentEnemy() = *FightStage::HeroBuild(o.enemy);
    record.SetCurrentGameMode(static_cast<GameMode>(o.mode));
    record.SetDifficulty(static_cast<GameMode>(o.mode), static_cast<GameDifficult>(o.difficulty));
    if (!o.firstRun) {
        record.AddMatchCount();
        record.SetStepTutorialEditHero(1);
    }
    record.SetStepTutorialBattle(o.tutorial ? 0 : 1);
    GlobalInfo::loseCounter = o.loseStreak;
    GlobalInfo::canShowBigBoss = o.boss;
    if (o.boss) {
        const auto& bosses = ConfigDataManager::configBigBossInfo;
        if (bosses && !bosses->records.empty())
            GlobalInfo::currentBigBoss = std::make_shared<ConfigBigBossInfoRecord>(
                bosses->records[o.seed % bosses->records.size()]);
    }
    (void)o.remoteRule; // the remote difficulty rule is read by the fight through the remote configuration
}

int DrawMap(const Options& o) {
    if (o.boss) return 4;
    if (o.map > 0) return o.map;
    return 1 + static_cast<int>(o.seed % 3);
}

BattleResult RunBattle(const Options& o, const std::string& scratch) {
    BattleResult r;
    engine::Json& line = r.line;
    line["player"] = o.player;
    line["enemy"] = o.enemy;
    line["boss"] = o.boss;
    line["seed"] = o.seed;
    line["class"] = o.pairClass;
    const int mapId = DrawMap(o);
    line["map"] = mapId;

    engine::EngineSettings settings;
    settings.headless = !o.play;
    settings.seed = o.seed;
    engine::Engine engine(settings);
    engine::PlatformOptions platform;
    platform.dataDir = scratch;
    platform.settingOverrides = o.settings;
    std::string error;
    auto fail = [&](const std::string& why) {
        line["load"] = why;
        r.failed = true;
        std::fprintf(stderr, "battle_sim: %s\n", why.c_str());
        return r;
    };
    if (!engine::PlatformServices::InstallDesktop(engine, platform, &error)) return fail(error);
    engine::LogCapture log;
    engine::LayerSettings::Load();
    const ConfigLoadResult loaded = ConfigDataManager::LoadAll();
    if (!loaded.ok) return fail(loaded.errors.empty() ? "the tables did not load" : loaded.errors.front());
    engine::GameObject* managers = engine::GameObject::Create("[Game]");
    engine.DontDestroyOnLoad(managers);
    managers->AddComponent<GlobalInfo>();
    GameData* record = managers->AddComponent<GameData>();
    record->SetData("");
    try {
        SetUpRun(o, *record);
    } catch (const std::exception& e) {
        return fail(std::string("setup: ") + e.what());
    }
    auto maps = ConfigDataManager::configMap;
    const ConfigMapItem* map = maps ? maps->GetRecord(mapId) : nullptr;
    if (map == nullptr) return fail("the map table has no map " + std::to_string(mapId));
    FightServices::GameManager().SetCurrentMap(std::shared_ptr<const ConfigMapItem>(maps, map));

    auto load = engine::SceneManager::I().LoadSceneAsync(mapId, engine::LoadSceneMode::Additive);
    for (int i = 0; i < 20 && load && !load->IsDone(); ++i) engine.Tick();
    if (!load || !load->Succeeded()) return fail("the scene of map " + std::to_string(mapId) + " did not load");
    engine.Tick();
    BattleManager* battle = BattleManager::I();
    if (battle == nullptr) return fail("the scene of map " + std::to_string(mapId) + " has no battle manager");
    engine::Task<void> task = battle->LoadBattle();
    for (int i = 0; i < 60 && !task.IsCompleted(); ++i) engine.Tick();
    if (battle->LoadStatus() != eBattleLoadStatus::Loaded)
        return fail(battle->LoadError().empty() ? "the battle did not load" : battle->LoadError());
    line["load"] = "ok";

    BaseCharacter* player = battle->PlayerCharacter.Get();
    BaseCharacter* enemy = battle->EnemyCharacter.Get();
    engine::GameObject* host = engine::GameObject::Create("BattleSim");
    if (!o.play) {
        auto* bot = host->AddComponent<BattleInputBot>();
        bot->fighter.Reset(player);
        bot->seed = o.seed * 7919u + 17u;
    }
    if (battle->currentMap && battle->currentMap->charLight) battle->currentMap->charLight->SetActive(true);
    if (BattleCamera* camera = BattleCamera::I()) camera->isInitDone = true;
    // Either the battle screen runs the fight, as after the hub's push, or its stand-in lets the player's input
    // be read and the referee runs it.
    FightReferee* referee = nullptr;
    engine::Ref<BattleMenu> screen;
    int resultPushes = 0;
    if (o.screen) {
        KFramework::CanvasManager::I();
        KFramework::CanvasManager::DefaultDataPath = "UI/";
        KFramework::CanvasManager::EventOnMenuPushed = [&resultPushes](KFramework::BaseUIMenu* m) {
            if (m && (m->UIIdentifier == GlobalInfo::UIWinPopup || m->UIIdentifier == GlobalInfo::UILosePopup)) ++resultPushes;
        };
        try {
            screen.Reset(dynamic_cast<BattleMenu*>(KFramework::CanvasManager::Push(GlobalInfo::UIBattleMenu)));
        } catch (const std::exception& e) {
            return fail(std::string("the battle screen cannot open: ") + e.what());
        }
        if (!screen) return fail("the battle screen did not open");
    } else {
        host->AddComponent<BattleMenu>();
        referee = host->AddComponent<FightReferee>();
        referee->StartBattle(player, enemy);
    }

    if (o.play) {
        engine::WindowSettings ws;
        ws.title = "kfight - battle_sim";
        auto window = engine::GameWindow::Open(engine, ws, &error);
        if (!window) return fail("cannot open the window (" + error + ")");
        window->Run();
        engine.SendApplicationQuit();
        return r;
    }

    std::unique_ptr<engine::HeadlessView> view;
    if (!o.shots.empty()) {
        view = engine::HeadlessView::Create(1280, 720, &error);
        if (!view) return fail("cannot render headless: " + error);
    }
    const double step = settings.headlessDelta;
    const int cap = o.maxFrames > 0 ? o.maxFrames : static_cast<int>(o.maxGameSeconds / step * 1.5) + 600;
    const double startTime = engine::Time::GetTime();
    int frames = 0;
    double totalUs = 0.0;
    double maxUs = 0.0;
    bool softLock = false;
    // The screen's run: knock-outs counted as the fight leaves its live phase, the end at the result.
    int knockOuts = 0;
    bool wasLive = false;
    auto ended = [&] { return referee ? referee->Ended() : (screen && screen->HasShownResult()); };
    while (!ended()) {
        if (frames >= cap || engine::Time::GetTime() - startTime > o.maxGameSeconds) {
            softLock = true;
            break;
        }
        const auto t0 = std::chrono::steady_clock::now();
        engine.Tick();
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        totalUs += us;
        maxUs = std::max(maxUs, us);
        ++frames;
        if (screen) {
            if (wasLive && !screen->IsLive()) ++knockOuts;
            wasLive = screen->IsLive();
        }
        for (const Shot& s : o.shots)
            if (s.frame == frames && view) {
                std::error_code ec;
                if (const auto dir = std::filesystem::path(s.file).parent_path(); !dir.empty())
                    std::filesystem::create_directories(dir, ec);
                if (!view->Screenshot(s.file, &error)) std::fprintf(stderr, "battle_sim: %s\n", error.c_str());
            }
    }
    std::string winner;
    if (referee && referee->Ended() && referee->Winner() != nullptr) winner = referee->Winner() == player ? "player" : "enemy";
    bool screenFault = false;
    if (screen) {
        if (screen->HasShownResult()) winner = enemy && enemy->isDead() ? "player" : "enemy";
        // Damage doubles after 30 s of fighting, never in training or a tutorial fight's own run.
        const float fought = BattleMenu::counterTimeBattle;
        const bool tutorial = o.tutorial || o.firstRun;
        line["fight_seconds"] = fought;
        line["x2"] = GlobalInfo::canMultipDame;
        line["knock_outs"] = knockOuts;
        line["result_pushes"] = resultPushes;
        if (!tutorial && fought > BattleMenu::X2DamageAfterSeconds + 0.1 && !GlobalInfo::canMultipDame) screenFault = true;
        if (fought < BattleMenu::X2DamageAfterSeconds - 0.1 && GlobalInfo::canMultipDame) screenFault = true;
        if (screen->HasShownResult() && (knockOuts != 1 || resultPushes > 1)) screenFault = true;
        line["screen_fault"] = screenFault;
    }
    line["winner"] = winner.empty() ? engine::Json() : engine::Json(winner);
    line["frames"] = frames;
    line["game_seconds"] = engine::Time::GetTime() - startTime;
    line["frame_us_mean"] = frames > 0 ? totalUs / frames : 0.0;
    line["frame_us_max"] = maxUs;
    line["soft_lock"] = softLock;

    engine::Task<void> unload = battle->UnloadBattle();
    for (int i = 0; i < 30 && !unload.IsCompleted(); ++i) engine.Tick();
    line["unloaded"] = unload.IsCompleted() && engine::SceneManager::I().GetSceneByBuildIndex(mapId) == nullptr;

    int exceptions = 0;
    std::vector<std::string> errors;
    for (const std::string& e : log.Errors()) {
        if (e.find("exception") != std::string::npos) ++exceptions;
        errors.push_back(e);
    }
    line["exceptions"] = exceptions;
    line["error_lines"] = errors.size();
    if (!errors.empty()) line["first_error"] = errors.front();
    r.failed = softLock || exceptions > 0 || screenFault || !line["unloaded"].get<bool>();
    engine.SendApplicationQuit();
    return r;
}

// ---- the soak ----

struct Spec {
    std::vector<std::string> args;
    std::string pairClass;
};

std::vector<Spec> SoakPlan(int count, uint64_t seed, const std::vector<std::string>& heroes, int bossCount,
                           const std::vector<std::string>& passOn) {
    std::vector<Spec> plan;
    auto add = [&](const std::string& cls, const std::string& p, const std::string& e, std::vector<std::string> extra) {
        Spec s;
        s.pairClass = cls;
        const uint64_t battleSeed = seed + plan.size();
        s.args = {"--class", cls, "--player", p, "--enemy", e, "--seed", std::to_string(battleSeed),
                  "--map", std::to_string(1 + static_cast<int>(plan.size() % 3))};
        s.args.insert(s.args.end(), extra.begin(), extra.end());
        s.args.insert(s.args.end(), passOn.begin(), passOn.end());
        plan.push_back(std::move(s));
    };
    const size_t n = heroes.size();
    // Every class first, so that even a short soak covers them all.
    add("tutorial", heroes[0], heroes[1 % n], {"--tutorial"});
    add("first", heroes[0], heroes[2 % n], {"--first-run"});
    for (int streak = 2; streak <= 4; ++streak)
        add("streak", heroes[static_cast<size_t>(streak) % n], heroes[(static_cast<size_t>(streak) * 5) % n],
            {"--lose-streak", std::to_string(streak), "--remote-rule"});
    add("pair", heroes[3 % n], heroes[3 % n], {}); // a mirror, so that a short soak has an ordinary pair
    add("boss", heroes[4 % n], heroes[7 % n], {"--boss"});
    for (size_t i = 0; i < n; ++i)
        for (int b = 0; b < std::max(1, bossCount); ++b)
            add("boss", heroes[i], heroes[(i + static_cast<size_t>(b) + 1) % n], {"--boss"});
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j) add("pair", heroes[i], heroes[j], {});
    // Then more seeded battles over all classes until the count is reached.
    engine::Random random;
    random.Seed(seed);
    while (plan.size() < static_cast<size_t>(count)) {
        const std::string& p = heroes[static_cast<size_t>(random.Range(0, static_cast<int>(n)))];
        const std::string& e = heroes[static_cast<size_t>(random.Range(0, static_cast<int>(n)))];
        const int roll = random.Range(0, 10);
        if (roll == 0) add("boss", p, e, {"--boss"});
        else if (roll == 1) add("streak", p, e, {"--lose-streak", std::to_string(random.Range(2, 6))});
        else add("pair", p, e, {});
    }
    plan.resize(static_cast<size_t>(count));
    return plan;
}

// Runs a child battle and reads its line from a pipe.
struct Child {
    pid_t pid = -1;
    int fd = -1;
    std::string out;
    size_t index = 0;
};

int Soak(const Options& o, const char* self) {
    std::vector<std::string> heroes;
    {
        engine::EngineSettings settings;
        settings.headless = true;
        engine::Engine engine(settings);
        ConfigDataManager::LoadAll();
        if (const auto& c = ConfigDataManager::configCharacters)
            for (const ConfigCharacter& hero : c->characters) heroes.push_back(hero.mappingName);
    }
    if (heroes.empty()) {
        std::fprintf(stderr, "battle_sim: no heroes in the tables\n");
        return 1;
    }
    int bossCount = 1;
    if (const auto& b = ConfigDataManager::configBigBossInfo) bossCount = std::max<int>(1, static_cast<int>(b->records.size()));
    std::vector<std::string> passOn = {"--max-game-seconds", std::to_string(o.maxGameSeconds)};
    if (o.screen) passOn.push_back("--screen");
    const std::vector<Spec> plan = SoakPlan(o.soak, o.seed, heroes, bossCount, passOn);
    const auto start = std::chrono::steady_clock::now();
    std::vector<Child> running;
    size_t nextIndex = 0;
    int failed = 0;
    int softLocks = 0;
    int exceptions = 0;
    int failedLoads = 0;
    std::map<std::string, int> perClass;
    std::map<std::string, int> wins;
    auto launch = [&](size_t index) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            std::vector<std::string> args = plan[index].args;
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(self));
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(self, argv.data());
            _exit(127);
        }
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            return false;
        }
        running.push_back({pid, fds[0], "", index});
        return true;
    };
    while (nextIndex < plan.size() || !running.empty()) {
        while (running.size() < static_cast<size_t>(o.jobs) && nextIndex < plan.size())
            if (!launch(nextIndex++)) ++failed;
        if (running.empty()) break;
        // Children are read to their end one at a time: each writes a single short line.
        Child c = running.front();
        running.erase(running.begin());
        char buffer[4096];
        ssize_t got = 0;
        while ((got = read(c.fd, buffer, sizeof buffer)) > 0) c.out.append(buffer, static_cast<size_t>(got));
        close(c.fd);
        int status = 0;
        waitpid(c.pid, &status, 0);
        const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (!ok) ++failed;
        ++perClass[plan[c.index].pairClass];
        std::string text = c.out;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        if (const size_t nl = text.rfind('\n'); nl != std::string::npos) text = text.substr(nl + 1);
        engine::Json j = engine::Json::parse(text, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            ++failedLoads;
            std::printf("{\"class\":\"%s\",\"crashed\":true,\"status\":%d}\n", plan[c.index].pairClass.c_str(), status);
            continue;
        }
        if (j.value("soft_lock", false)) ++softLocks;
        exceptions += j.value("exceptions", 0);
        if (j.value("load", "") != "ok") ++failedLoads;
        if (j.contains("winner") && j["winner"].is_string())
            ++wins[j["winner"] == "player" ? j.value("player", "?") : j.value("enemy", "?") + (j.value("boss", false) ? " (boss)" : "")];
        std::printf("%s\n", j.dump().c_str());
        std::fflush(stdout);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    engine::Json summary;
    summary["summary"] = true;
    summary["battles"] = plan.size();
    summary["failed"] = failed;
    summary["soft_locks"] = softLocks;
    summary["exceptions"] = exceptions;
    summary["failed_loads"] = failedLoads;
    summary["per_class"] = perClass;
    summary["wins"] = wins;
    summary["wall_seconds"] = seconds;
    std::printf("%s\n", summary.dump().c_str());
    return failed == 0 && softLocks == 0 && exceptions == 0 && failedLoads == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<Options> parsed = Parse(argc, argv);
    if (!parsed) return 2;
    const Options& o = *parsed;
    if (o.soak > 0) {
        std::error_code ec;
        const std::string self = std::filesystem::canonical("/proc/self/exe", ec).string();
        return Soak(o, self.empty() ? argv[0] : self.c_str());
    }
    std::string scratch = (std::filesystem::temp_directory_path() / "kfight-battle-XXXXXX").string();
    if (!mkdtemp(scratch.data())) {
        std::fprintf(stderr, "battle_sim: no temporary folder\n");
        return 1;
    }
    const BattleResult r = RunBattle(o, scratch);
    std::printf("%s\n", JsonLine(r.line).c_str());
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return r.failed ? 1 : 0;
}
