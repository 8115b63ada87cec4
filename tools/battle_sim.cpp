// Real battles without the hub: the tables booted in a throw-away data folder, both builds and the run state
// set as the hub sets them, the map scene loaded by its build index, the battle loader awaited, the referee
// running the fight and the unload at the end. The player's side is an input bot on the engine's scripted
// input (the real input path); the opponent is its own AI.
//
//   battle_sim [--player HERO] [--enemy HERO] [--boss [NAME]] [--map ID] [--seed N] [--class NAME]
//              [--first-run] [--tutorial] [--lose-streak N] [--difficulty 0-2] [--mode 0-4] [--remote-rule]
//              [--max-game-seconds S] [--max-frames N] [--screenshot-at FRAME FILE]... [--set KEY=VALUE]...
//              [--input-script FILE]
//   battle_sim --play [...]                 the window, the player on the keys (README: Controls)
//   --boss NAME                             that big boss (as in the big-boss table, spaces optional:
//                                           "MurkTitan"); a bare --boss takes the boss the seed draws
//   --input-script FILE                     a `kfight --input-script` file (README: Input scripts) plays the
//                                           player in place of the bot; its screenshots are taken as it goes.
//                                           At the knock-out the object "BattleSim/KnockOut" appears, so a
//                                           script can wait for it; the battle ends when the script is done
//                                           and the fight is over, and a failed step fails the battle
//   battle_sim --soak N [--jobs J] [--seed N] [--max-game-seconds S] [--screen] [--kit-report] [--full-energy]
//              [--ad-ultimate]
//   --screen                                the battle screen runs the fight (FIGHT, HUD, x2, KO, the result
//                                           screen's push) in place of the referee
//   battle_sim --capture-ultimate FILE [--seed N]   one tile per hero at its ultimate's first blow (a cinematic
//                                           ultimate 2 s in), the ultimate for an ad and a big boss's bullet
//   battle_sim --capture-cinematics FILE [--seed N] the same for the cinematic ultimates and the ad's only
//
// --kit-report adds "kit_report" to the line: per fighter and move, starts, ends by the kit and ends by a hit
// on the owner, the longest hold in the skill states (8, 10, 12, 13) without a landed hit, and the skill
// objects still running 1 s after the knock-out; a hold of 10 s of game time is a soft lock and a leftover
// fails the battle. --full-energy keeps both fighters' energy full, so skills and ultimates come often.
// Cinematic ultimates count as moves too (with "energy_paid", min and max), and each cinematic's end checks
// what must be given back (SkillReport.h); a fault there, a cinematic that never ends or a big-boss cinematic
// that shows another boss's effect fails the battle. --ad-ultimate: every rewarded ad is watched at once and
// the player presses the ad's ultimate when idle, at most once per 5 s of game time.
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
#include <stdexcept>
#include <filesystem>
#include <functional>
#include <memory>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "app/InputScriptPlayer.h"
#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigBigBossInfo.h"
#include "data/tables/ConfigCharacters.h"
#include "data/tables/ConfigDataManager.h"
#include "data/tables/GameLoadData.h"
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
#include "engine/localization/Localization.h"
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
#include "engine/render/ImageFile.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "fight/ai/AIControl.h"
#include "fight/states/CharacterUltimateState.h"
#include "skills/BaseSkill.h"
#include "skills/CharacterUltimateAdsCutSceneTimeLineState.h"
#include "skills/CharacterUltimateCutSceneTimeLineState.h"
#include "skills/SkillReport.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/StartupScreen.h"

namespace {

struct Shot {
    int frame = 0;
    std::string file;
};

struct Options {
    std::string player = "Corvin";
    std::string enemy = "Talvok";
    bool boss = false;
    std::string bossName; // empty: the seed draws the boss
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
    bool kitReport = false;
    bool fullEnergy = false;
    bool adUltimate = false;
    std::string captureUltimate;
    bool cinematicsOnly = false;
    std::string script;
};

std::optional<Options> Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--boss") {
            o.boss = true;
            if (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) o.bossName = argv[++i];
        } else if (a == "--input-script" && (v = next())) o.script = v;
        else if (a == "--first-run") o.firstRun = true;
        else if (a == "--tutorial") o.tutorial = true;
        else if (a == "--remote-rule") o.remoteRule = true;
        else if (a == "--play") o.play = true;
        else if (a == "--kit-report") o.kitReport = true;
        else if (a == "--full-energy") o.fullEnergy = true;
        else if (a == "--ad-ultimate") o.adUltimate = true;
        else if (a == "--capture-ultimate" && (v = next())) o.captureUltimate = v;
        else if (a == "--capture-cinematics" && (v = next())) {
            o.captureUltimate = v;
            o.cinematicsOnly = true;
        }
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

// --ad-ultimate: every rewarded ad is watched to its end at once.
class WatchedAds : public IFightRewards {
public:
    bool GetStatusBooster(int) const override { return false; }
    void ShowRewardAds(const std::string&, const std::string&, std::function<void()> success, std::function<void()>) override {
        if (success) success();
    }
};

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
        if (!o.bossName.empty()) {
            auto squeeze = [](std::string text) {
                std::erase(text, ' ');
                return text;
            };
            GlobalInfo::currentBigBoss.reset();
            if (bosses)
                for (const ConfigBigBossInfoRecord& b : bosses->records)
                    if (squeeze(b.nameBigBoss) == squeeze(o.bossName))
                        GlobalInfo::currentBigBoss = std::make_shared<ConfigBigBossInfoRecord>(b);
            if (!GlobalInfo::currentBigBoss) throw std::runtime_error("no big boss named '" + o.bossName + "'");
        } else if (bosses && !bosses->records.empty()) {
            GlobalInfo::currentBigBoss = std::make_shared<ConfigBigBossInfoRecord>(
                bosses->records[o.seed % bosses->records.size()]);
        }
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
    if (o.kitReport) SkillReport::Enable(true); // the load builds the big-boss cinematics
    engine::Task<void> task = battle->LoadBattle();
    for (int i = 0; i < 60 && !task.IsCompleted(); ++i) engine.Tick();
    if (battle->LoadStatus() != eBattleLoadStatus::Loaded)
        return fail(battle->LoadError().empty() ? "the battle did not load" : battle->LoadError());
    line["load"] = "ok";

    BaseCharacter* player = battle->PlayerCharacter.Get();
    BaseCharacter* enemy = battle->EnemyCharacter.Get();
    engine::GameObject* host = engine::GameObject::Create("BattleSim");
    std::optional<InputScript> script;
    if (!o.script.empty()) {
        script = InputScript::Load(o.script, &error);
        if (!script) return fail(error);
    }
    if (!o.play && !script) {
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
        engine::Localization::I().SetCurrentLanguage("English"); // as the game manager does at boot
        KFramework::StartupScreen::isLoading = false; // no launch screen here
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
    if (o.kitReport) {
        // The tutorial and first-run classes fight other heroes than the command line names: each fighter is
        // reported under the hero whose record it fights with.
        auto heroOf = [](const BaseCharacter* f, const std::string& fallback) {
            for (const auto& [key, info] : GameLoadData::allCharacterInfo)
                if (f && info && info == f->animInfo) return key;
            return fallback;
        };
        SkillReport::NameFighter(player, heroOf(player, o.player));
        SkillReport::NameFighter(enemy, o.boss ? std::string("Boss") : heroOf(enemy, o.enemy));
    }
    auto fillEnergy = [&] {
        if (o.fullEnergy)
            for (BaseCharacter* f : {player, enemy})
                if (f && !f->isDead() && f->MP() < f->maxMP) f->SetMP(f->maxMP);
        if (o.kitReport) SkillReport::BeforeFrame(player, enemy);
    };
    if (o.adUltimate) FightServices::SetRewards(std::make_shared<WatchedAds>());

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
    if (!o.shots.empty() || script) {
        view = engine::HeadlessView::Create(1280, 720, &error);
        if (!view) return fail("cannot render headless: " + error);
    }
    std::optional<InputScriptPlayer> scriptPlayer;
    if (script) {
        // The script's screenshots may go into folders that do not exist yet.
        for (const InputScriptStep& step : script->steps)
            if (step.kind == InputScriptStep::Kind::Screenshot)
                if (const auto dir = std::filesystem::path(step.target).parent_path(); !dir.empty()) {
                    std::error_code ec;
                    std::filesystem::create_directories(dir, ec);
                }
        scriptPlayer.emplace(*script, view.get());
    }
    auto scripting = [&] { return scriptPlayer && scriptPlayer->CurrentState() == InputScriptPlayer::State::Running; };
    const double step = settings.headlessDelta;
    const int cap = o.maxFrames > 0 ? o.maxFrames : static_cast<int>(o.maxGameSeconds / step * 1.5) + 600;
    const double startTime = engine::Time::GetTime();
    int frames = 0;
    int lastAdPress = -300;
    double totalUs = 0.0;
    double maxUs = 0.0;
    bool softLock = false;
    // The screen's run: knock-outs counted as the fight leaves its live phase, the end at the result.
    int knockOuts = 0;
    bool wasLive = false;
    bool knockedOut = false;
    auto ended = [&] { return referee ? referee->Ended() : (screen && screen->HasShownResult()); };
    while (!ended() || scripting()) {
        if (frames >= cap || engine::Time::GetTime() - startTime > o.maxGameSeconds) {
            softLock = true;
            break;
        }
        if (scripting() && scriptPlayer->BeforeFrame(engine) == InputScriptPlayer::State::Failed) break;
        fillEnergy();
        if (o.adUltimate && player && player->stateID() == StateID::IdleStateID && frames - lastAdPress >= 300) {
            engine::Input::Script().Tap("ULTIMATE_ADS");
            lastAdPress = frames;
        }
        const auto t0 = std::chrono::steady_clock::now();
        engine.Tick();
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        totalUs += us;
        maxUs = std::max(maxUs, us);
        ++frames;
        if (screen) {
            // The player continues the booster popup without taking any (a script does it itself).
            if (!scriptPlayer)
                if (auto* booster = KFramework::CanvasManager::IsSpecificUIShown(GlobalInfo::UIBoosterPopup))
                    booster->HandleSafeChoice();
            if (wasLive && !screen->IsLive()) ++knockOuts;
            wasLive = screen->IsLive();
        }
        // A mark a script can wait for.
        if (!knockedOut && (knockOuts > 0 || (referee && referee->Ended()))) {
            knockedOut = true;
            engine::GameObject::Create("KnockOut", host);
        }
        if (o.kitReport) SkillReport::Sample(player, enemy, ended());
        for (const Shot& s : o.shots)
            if (s.frame == frames && view) {
                std::error_code ec;
                if (const auto dir = std::filesystem::path(s.file).parent_path(); !dir.empty())
                    std::filesystem::create_directories(dir, ec);
                if (!view->Screenshot(s.file, &error)) std::fprintf(stderr, "battle_sim: %s\n", error.c_str());
            }
    }
    bool scriptFailed = false;
    if (scriptPlayer) {
        if (scriptPlayer->CurrentState() == InputScriptPlayer::State::Failed) {
            line["script"] = scriptPlayer->Error();
            scriptFailed = true;
        } else if (scriptPlayer->CurrentState() == InputScriptPlayer::State::Running) {
            line["script"] = scriptPlayer->Interrupted("the battle stopped");
            scriptFailed = true;
        } else {
            line["script"] = "done";
        }
        if (scriptFailed) std::fprintf(stderr, "battle_sim: %s\n", line["script"].get<std::string>().c_str());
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
    bool kitFailed = false;
    if (o.kitReport) {
        // A little past the knock-out, to see what is still running (a cinematic ends 1.5 s after a knock-out).
        const double koAt = engine::Time::GetTime();
        for (int i = 0; i < 600 && (engine::Time::GetTime() - koAt < SkillReport::kLeftoverDelay + 0.05 ||
                                    (SkillReport::CinematicsPlaying() > 0 && engine::Time::GetTime() - koAt < 5.0));
             ++i) {
            engine.Tick();
            SkillReport::Sample(player, enemy, true);
        }
        line["kit_report"] = SkillReport::ToJson();
        kitFailed = SkillReport::SoftLocked() || SkillReport::LeftAfterKnockOut() > 0 || SkillReport::CinematicFaults() > 0;
        softLock = softLock || SkillReport::SoftLocked();
    }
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
    r.failed = softLock || kitFailed || scriptFailed || exceptions > 0 || screenFault || !line["unloaded"].get<bool>();
    engine.SendApplicationQuit();
    return r;
}


// ---- the ultimate capture sheet ----

struct Tile {
    std::string caption;
    std::string file;
};

enum class Capture { Ultimate, AdUltimate, BossBullet };

// One hero's ultimate on a plain stage (a standing opponent), shot at the opponent's first reaction or 1 s
// in, collider outlines on; a cinematic ultimate (the hero's own or the ad's) 2 s in, through its camera.
// `BossBullet` shoots a big boss's bullet at the hero instead.
bool CaptureOne(const std::string& hero, Capture kind, uint64_t seed, const std::string& scratch, Tile& tile) {
    const bool boss = kind == Capture::BossBullet;
    engine::EngineSettings settings;
    settings.headless = true;
    settings.seed = seed;
    engine::Engine engine(settings);
    engine::PlatformOptions platform;
    platform.dataDir = scratch + "/" + hero + (boss ? "-boss" : kind == Capture::AdUltimate ? "-ad" : "");
    std::string error;
    if (!engine::PlatformServices::InstallDesktop(engine, platform, &error)) return false;
    engine::LayerSettings::Load();
    if (!ConfigDataManager::LoadAll().ok) return false;
    engine::GameObject* managers = engine::GameObject::Create("[Game]");
    managers->AddComponent<GlobalInfo>();
    managers->AddComponent<GameData>()->SetData("");
    const std::string opponent = hero == "Kestra" ? "Talvok" : "Kestra";
    FightStage::UseHeroes(hero, opponent);
    if (boss) {
        const auto& bosses = ConfigDataManager::configBigBossInfo;
        if (!bosses || bosses->records.empty()) return false;
        GlobalInfo::canShowBigBoss = true;
        GlobalInfo::currentBigBoss = std::make_shared<ConfigBigBossInfoRecord>(bosses->records.front());
    }
    FightStageOptions arena;
    arena.left = -4.5f;
    arena.right = 4.5f;
    arena.orthographicSize = 3.0f;
    arena.cameraHeight = 2.3f;
    FightStage stage(arena);
    BaseCharacter* player = nullptr;
    BaseCharacter* enemy = nullptr;
    try {
        player = stage.CreateFighter(FightStage::Player, hero, boss ? -2.5f : -2.0f);
        enemy = stage.CreateFighter(boss ? FightStage::NpcBigBoss : FightStage::Npc, opponent, boss ? 2.0f : 1.5f);
        stage.Bind(player, enemy);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "battle_sim: %s: %s\n", hero.c_str(), e.what());
        return false;
    }
    if (auto* ai = enemy->GetComponent<AIControl>()) ai->SetEnabled(false);
    player->SetIsPause(false);
    enemy->SetIsPause(false);
    for (int i = 0; i < 3; ++i) engine.Tick();
    BaseCharacter* attacker = boss ? enemy : player;
    BaseCharacter* victim = boss ? player : enemy;
    std::string what;
    if (boss) {
        BaseSkill* bullet = nullptr;
        if (const auto& b = ConfigDataManager::configBigBossInfo)
            for (const HitDataPtr& move : b->listConfigCombatType01)
                if (const auto* m = dynamic_cast<const ConfigHitDataBullet*>(move.get()); m && !m->listBulletData.empty()) {
                    bullet = attacker->SpawnSkillFromPool(m->listBulletData.front().namePoolObject);
                    what = m->listBulletData.front().namePoolObject;
                    break;
                }
        if (bullet == nullptr) return false;
        bullet->StartSkill(attacker);
    } else if (kind == Capture::AdUltimate || attacker->ultimateCutSceneTimeLineData) {
        // The stage has no warm-up: the loader's is run first.
        CharacterUltimateCutSceneTimeLineState* state = kind == Capture::AdUltimate
                                                            ? attacker->ultimateAdsCutSceneTimeLineState.get()
                                                            : attacker->ultimateCutSceneTimeLineState.get();
        if (state == nullptr || !state->CinematicData()) return false;
        engine::RoutineHandle warmUp = stage.Battle()->StartCoroutine(state->AddListAnimPlayable());
        for (int i = 0; i < 10 && warmUp.IsRunning(); ++i) engine.Tick();
        attacker->SetMP(attacker->maxMP);
        attacker->ChangeState(state, false);
        what = state->CinematicData()->namePoolObject;
        const double start = engine::Time::GetTime();
        while (engine::Time::GetTime() - start < 2.0 - 1e-6) engine.Tick();
        auto view = engine::HeadlessView::Create(480, 270, &error);
        if (!view) return false;
        tile.file = platform.dataDir + "/tile.png";
        tile.caption = hero + "  " + what + "  2 s in";
        return view->Screenshot(tile.file, &error);
    } else {
        attacker->SetMP(attacker->maxMP);
        attacker->ChangeState(attacker->ultimateState.get(), false);
        what = attacker->animInfo ? attacker->animInfo->ultimateData.namePoolObject : "?";
    }
    // The first reaction, else the picture at 1 s: a hit inside the first second is taken when it comes; after
    // that only while the skill is still on the way (a dash that takes longer).
    const double start = engine::Time::GetTime();
    bool reacted = false;
    while (engine::Time::GetTime() - start < 1.0 - 1e-6) {
        engine.Tick();
        if (victim->stateID() == StateID::HittedStateID) {
            reacted = true;
            break;
        }
    }
    auto view = engine::HeadlessView::Create(480, 270, &error);
    if (!view) return false;
    view->Frame().options.drawPhysicsDebug = true;
    tile.file = platform.dataDir + "/tile.png";
    tile.caption = (boss ? "Boss -> " + hero : hero) + "  " + what + (reacted ? "  first reaction" : "  at 1 s");
    return view->Screenshot(tile.file, &error);
}

int CaptureUltimates(const Options& o) {
    std::string scratch = (std::filesystem::temp_directory_path() / "kfight-capture-XXXXXX").string();
    if (!mkdtemp(scratch.data())) return 1;
    std::vector<std::string> heroes;
    {
        engine::EngineSettings settings;
        settings.headless = true;
        engine::Engine engine(settings);
        ConfigDataManager::LoadAll();
        if (const auto& c = ConfigDataManager::configCharacters)
            for (const ConfigCharacter& hero : c->characters) heroes.push_back(hero.mappingName);
        if (o.cinematicsOnly)
            std::erase_if(heroes, [](const std::string& hero) {
                auto info = GameLoadData::allCharacterInfo.find(hero);
                return info == GameLoadData::allCharacterInfo.end() || !info->second ||
                       info->second->nameLinkUltimateCutSceneTimeLineData.empty();
            });
    }
    std::vector<Tile> tiles;
    for (const std::string& hero : heroes) {
        Tile t;
        if (CaptureOne(hero, Capture::Ultimate, o.seed, scratch, t)) tiles.push_back(t);
        else std::fprintf(stderr, "battle_sim: no capture of %s\n", hero.c_str());
    }
    if (!heroes.empty()) {
        Tile t;
        if (CaptureOne(heroes.front(), Capture::AdUltimate, o.seed, scratch, t)) tiles.push_back(t);
        else std::fprintf(stderr, "battle_sim: no capture of the ad's ultimate\n");
        if (!o.cinematicsOnly && CaptureOne(heroes.back(), Capture::BossBullet, o.seed, scratch, t)) tiles.push_back(t);
    }
    // The sheet: the tiles in a grid, each with its caption under it.
    const int columns = o.cinematicsOnly ? 3 : 6, tileW = 480, tileH = 270, captionH = 28;
    const int rows = static_cast<int>((tiles.size() + columns - 1) / columns);
    const int width = columns * tileW, height = std::max(1, rows) * (tileH + captionH);
    engine::EngineSettings settings;
    settings.headless = true;
    engine::Engine engine(settings);
    std::string error;
    auto view = engine::HeadlessView::Create(width, height, &error);
    if (!view) {
        std::fprintf(stderr, "battle_sim: %s\n", error.c_str());
        return 1;
    }
    engine::Screen::SetSize(width, height);
    engine::ui::Canvas* canvas = engine::ui::UIFactory::CreateCanvas("Sheet");
    canvas->referenceResolution = glm::vec2(static_cast<float>(width), static_cast<float>(height));
    engine::GameObject* root = canvas->GetGameObject();
    for (size_t i = 0; i < tiles.size(); ++i) {
        const float x = static_cast<float>(static_cast<int>(i) % columns * tileW);
        const float y = static_cast<float>(static_cast<int>(i) / columns * (tileH + captionH));
        auto* image = engine::ui::UIFactory::CreateRect("Tile", root, {static_cast<float>(tileW), static_cast<float>(tileH)});
        image->SetAnchors({0, 1}, {0, 1});
        image->SetPivot({0, 1});
        image->SetAnchoredPosition({x, -y});
        auto* raw = image->GetGameObject()->AddComponent<engine::ui::RawImage>();
        raw->runtimeTexture = engine::ImageFile::Decode(tiles[i].file, &error);
        engine::ui::Text* caption = engine::ui::UIFactory::CreateText("Caption", root, tiles[i].caption, 16.0f);
        auto* rt = caption->GetGameObject()->GetComponent<engine::ui::RectTransform>();
        rt->SetAnchors({0, 1}, {0, 1});
        rt->SetPivot({0, 1});
        rt->SetSizeDelta({static_cast<float>(tileW), static_cast<float>(captionH)});
        rt->SetAnchoredPosition({x + 6.0f, -(y + static_cast<float>(tileH) + 4.0f)});
    }
    engine.Tick();
    const bool ok = view->Screenshot(o.captureUltimate, &error);
    if (!ok) std::fprintf(stderr, "battle_sim: %s\n", error.c_str());
    else std::printf("battle_sim: wrote %s (%zu tiles)\n", o.captureUltimate.c_str(), tiles.size());
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return ok ? 0 : 1;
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
    if (o.kitReport) passOn.push_back("--kit-report");
    if (o.fullEnergy) passOn.push_back("--full-energy");
    if (o.adUltimate) passOn.push_back("--ad-ultimate");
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
    engine::Json kitTotals = engine::Json::object();
    int kitLeftovers = 0;
    int cinematicFaults = 0;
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
        if (j.contains("kit_report") && j["kit_report"].is_object()) {
            const engine::Json& k = j["kit_report"];
            kitLeftovers += k.value("left_after_ko", 0);
            cinematicFaults += k.value("cinematic_faults", 0);
            if (k.contains("fighters"))
                for (auto f = k["fighters"].begin(); f != k["fighters"].end(); ++f) {
                    if (!f.value().contains("moves")) continue;
                    for (auto m = f.value()["moves"].begin(); m != f.value()["moves"].end(); ++m) {
                        engine::Json& t = kitTotals[f.key() + " " + m.key()];
                        if (!t.is_object()) t = engine::Json::object();
                        for (const char* field : {"starts", "ends_by_kit", "ends_by_hit"})
                            t[field] = t.value(field, 0) + m.value().value(field, 0);
                    }
                }
        }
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
    if (o.kitReport) {
        summary["kit_totals"] = kitTotals;
        summary["kit_left_after_ko"] = kitLeftovers;
        summary["cinematic_faults"] = cinematicFaults;
    }
    std::printf("%s\n", summary.dump().c_str());
    return failed == 0 && softLocks == 0 && exceptions == 0 && failedLoads == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<Options> parsed = Parse(argc, argv);
    if (!parsed) return 2;
    const Options& o = *parsed;
    if (!o.captureUltimate.empty()) return CaptureUltimates(o);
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
