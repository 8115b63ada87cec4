// A fight on a plain stage: the player against the computer opponent (or a big boss), in the game window
// (keys and gamepad as in the README) or headless with an input script.
//
//   fight_sandbox [--player HERO] [--enemy HERO] [--boss NAME] [--seed N] [--size WxH] [--set KEY=VALUE]...
//   fight_sandbox --headless [--script FILE] [--frames N] [--screenshot FILE] [...]
//
// Heroes are keys of the roster (Corvin, Talvok, ...). The opponent is driven by its AI, whose rolls come from
// the seeded generator, so a seed and a script give the same fight every time. --boss plays a big-boss battle
// against the boss of that name (as in the big-boss table, spaces optional: "MurkTitan"). The script is a `kfight --input-script` file (README: Input scripts); when the
// knock-out has played the object "FightStage/KnockOut" exists, so a script can wait for it. A headless run
// ends when the script is done and the knock-out has played (or after --frames); it exits 1 when a step
// failed or anything but a stand-in's note was logged as a warning or an error.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "app/InputScriptPlayer.h"
#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Json.h"
#include "engine/data/Resources.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/LayerSettings.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/Camera.h"
#include "engine/render/GameWindow.h"
#include "engine/render/HeadlessView.h"
#include "engine/render/ShapeRenderer.h"
#include "fight/BattleInfo.h"
#include "fight/FightReferee.h"
#include "fight/FightStage.h"
#include "fight/character/BaseCharacter.h"
#include "data/tables/ConfigBigBossInfo.h"

namespace {

struct Options {
    std::string playerHero = "Corvin";
    std::string enemyHero = "Talvok";
    std::string boss;
    uint64_t seed = 1;
    bool headless = false;
    int frames = -1;
    int width = 1280;
    int height = 720;
    std::string script;
    std::string screenshot;
    std::vector<std::string> settings;
};

bool ParseSize(const std::string& text, int& w, int& h) { return std::sscanf(text.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0; }

std::optional<Options> Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        std::optional<std::string> v;
        if (a == "--headless") o.headless = true;
        else if (a == "--player" && (v = next())) o.playerHero = *v;
        else if (a == "--enemy" && (v = next())) o.enemyHero = *v;
        else if (a == "--boss" && (v = next())) o.boss = *v;
        else if (a == "--seed" && (v = next())) o.seed = std::strtoull(v->c_str(), nullptr, 10);
        else if (a == "--frames" && (v = next())) o.frames = std::atoi(v->c_str());
        else if (a == "--script" && (v = next())) o.script = *v;
        else if (a == "--screenshot" && (v = next())) o.screenshot = *v;
        else if (a == "--size" && (v = next()) && ParseSize(*v, o.width, o.height)) {
        } else if (a == "--set" && (v = next())) o.settings.push_back(*v);
        else {
            std::fprintf(stderr, "fight_sandbox: unknown or incomplete option %s (see the comment at the top of "
                                 "tools/fight_sandbox.cpp)\n", a.c_str());
            return std::nullopt;
        }
    }
    return o;
}

// The big-boss record of a name, spaces ignored; null when there is none.
std::shared_ptr<ConfigBigBossInfoRecord> BossNamed(const std::string& name) {
    auto squeeze = [](std::string text) {
        std::erase(text, ' ');
        return text;
    };
    const auto& table = ConfigDataManager::configBigBossInfo;
    if (!table) return nullptr;
    for (const ConfigBigBossInfoRecord& r : table->records)
        if (squeeze(r.nameBigBoss) == squeeze(name)) return std::make_shared<ConfigBigBossInfoRecord>(r);
    return nullptr;
}

// Two health bars and two energy bars along the top of the view, fed by the fighters' panel events.
class SandboxHud {
public:
    void Build(engine::GameObject* camera, float orthographicSize, FightReferee& referee) {
        const float top = orthographicSize - 0.35f;
        for (int side = 0; side < 2; ++side) {
            BaseCharacter* f = side == 0 ? referee.Player() : referee.Enemy();
            BattleInfo* panel = f ? f->battleInfo.Get() : nullptr;
            if (panel == nullptr) continue;
            const float sign = side == 0 ? -1.0f : 1.0f;
            Bar(camera, glm::vec3(sign * 2.9f, top, 10.0f), glm::vec2(4.6f, 0.28f), {0.15f, 0.15f, 0.18f, 1.0f}, -2);
            engine::ShapeRenderer* hp =
                Bar(camera, glm::vec3(sign * 2.9f, top, 10.0f), glm::vec2(4.5f, 0.2f), {0.85f, 0.2f, 0.2f, 1.0f}, -1);
            engine::ShapeRenderer* mp =
                Bar(camera, glm::vec3(sign * 2.9f, top - 0.27f, 10.0f), glm::vec2(4.5f, 0.1f), {0.25f, 0.6f, 1.0f, 1.0f}, -1);
            const float maxMp = f->maxMP > 0.0f ? f->maxMP : 1.0f;
            engine::Ref<engine::ShapeRenderer> hpRef(hp), mpRef(mp);
            auto place = [sign](engine::ShapeRenderer* r, float share, float y) {
                share = std::max(0.0f, std::min(1.0f, share));
                r->size.x = 4.5f * share;
                // Each bar keeps its outer end and empties toward it.
                r->GetTransform().SetLocalPosition(glm::vec3(sign * (5.15f - 4.5f * share * 0.5f), y, 10.0f));
            };
            place(hp, 1.0f, top);
            place(mp, f->MP() / maxMp, top - 0.27f);
            panel->eventUpdateHP.Add([hpRef, place, top](float fraction, int) {
                if (hpRef) place(hpRef.Get(), fraction, top);
            });
            panel->eventUpdateMP.Add([mpRef, place, maxMp, top](float energy) {
                if (mpRef) place(mpRef.Get(), energy / maxMp, top - 0.27f);
            });
        }
    }

private:
    engine::ShapeRenderer* Bar(engine::GameObject* camera, const glm::vec3& at, const glm::vec2& size, const glm::vec4& colour,
                               int order) {
        engine::GameObject* o = engine::GameObject::Create("HudBar", camera);
        o->GetTransform().SetLocalPosition(at);
        auto* r = o->AddComponent<engine::ShapeRenderer>();
        r->shape = engine::ShapeRenderer::Shape::Quad;
        r->size = size;
        r->color = colour;
        r->sortingOrder = 100 + order;
        r->receiveFog = false;
        return r;
    }
};

bool Shot(engine::HeadlessView* view, const std::string& file) {
    if (view == nullptr) return false;
    std::string error;
    std::error_code ec;
    if (const auto dir = std::filesystem::path(file).parent_path(); !dir.empty()) std::filesystem::create_directories(dir, ec);
    if (!view->Screenshot(file, &error)) {
        std::fprintf(stderr, "fight_sandbox: cannot write %s: %s\n", file.c_str(), error.c_str());
        return false;
    }
    std::printf("%s\n", file.c_str());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<Options> parsed = Parse(argc, argv);
    if (!parsed) return 2;
    const Options& o = *parsed;

    // Saves, preferences and the log go to a throw-away folder, never the player's data folder.
    std::string scratch = (std::filesystem::temp_directory_path() / "kfight-sandbox-XXXXXX").string();
    if (!mkdtemp(scratch.data())) {
        std::fprintf(stderr, "fight_sandbox: no temporary folder\n");
        return 1;
    }
    int result = 0;
    std::error_code ec;
    {
        engine::EngineSettings settings;
        settings.headless = o.headless;
        settings.seed = o.seed;
        engine::Engine engine(settings);
        engine::PlatformOptions platform;
        platform.dataDir = scratch;
        platform.settingOverrides = o.settings;
        std::string error;
        if (!engine::PlatformServices::InstallDesktop(engine, platform, &error)) {
            std::fprintf(stderr, "fight_sandbox: %s\n", error.c_str());
            return 1;
        }
        engine::LogCapture log;
        engine::LayerSettings::Load();
        const ConfigLoadResult loaded = ConfigDataManager::LoadAll();
        if (!loaded.ok) {
            for (const std::string& e : loaded.errors) std::fprintf(stderr, "%s\n", e.c_str());
            return 1;
        }
        engine::GameObject* managers = engine::GameObject::Create("[Game]");
        managers->AddComponent<GlobalInfo>();
        GameData* record = managers->AddComponent<GameData>();
        record->SetData("");

        std::unique_ptr<FightStage> stage;
        FightReferee* referee = nullptr;
        SandboxHud hud;
        try {
            FightStage::UseHeroes(o.playerHero, o.enemyHero);
            if (!o.boss.empty()) {
                GlobalInfo::currentBigBoss = BossNamed(o.boss);
                if (!GlobalInfo::currentBigBoss) throw std::runtime_error("no big boss named '" + o.boss + "'");
                GlobalInfo::canShowBigBoss = true;
            }
            // A small arena that the fixed camera sees whole, a fighter lying at a wall included.
            FightStageOptions arena;
            arena.left = -4.5f;
            arena.right = 4.5f;
            arena.orthographicSize = 3.3f;
            arena.cameraHeight = 2.5f;
            stage = std::make_unique<FightStage>(arena);
            BaseCharacter* player = stage->CreateFighter(FightStage::Player, o.playerHero, -2.0f);
            BaseCharacter* enemy =
                stage->CreateFighter(o.boss.empty() ? FightStage::Npc : FightStage::NpcBigBoss, o.enemyHero, 2.0f);
            stage->Bind(player, enemy);
            referee = stage->Root()->AddComponent<FightReferee>();
            engine::Ref<engine::GameObject> root(stage->Root());
            referee->onKnockOut = [root](BaseCharacter*, BaseCharacter*) {
                if (root) engine::GameObject::Create("KnockOut", root.Get());
            };
            referee->StartBattle(player, enemy);
            hud.Build(stage->Camera()->GetGameObject(), stage->Camera()->orthographicSize, *referee);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "fight_sandbox: %s\n", e.what());
            return 1;
        }

        if (!o.headless) {
            engine::WindowSettings ws;
            ws.title = "kfight - fight sandbox";
            ws.width = o.width;
            ws.height = o.height;
            auto window = engine::GameWindow::Open(engine, ws, &error);
            if (!window) {
                std::fprintf(stderr, "fight_sandbox: cannot open the window (%s); try --headless\n", error.c_str());
                return 1;
            }
            window->Run();
            engine.SendApplicationQuit();
            return 0;
        }

        std::unique_ptr<engine::HeadlessView> view = engine::HeadlessView::Create(o.width, o.height, &error);
        if (!view) {
            std::fprintf(stderr, "fight_sandbox: cannot render headless: %s\n", error.c_str());
            return 1;
        }
        bool ok = true;
        std::optional<InputScript> script;
        if (!o.script.empty()) {
            script = InputScript::Load(o.script, &error);
            if (!script) {
                std::fprintf(stderr, "fight_sandbox: %s\n", error.c_str());
                return 1;
            }
        }
        std::optional<InputScriptPlayer> player;
        if (script) {
            // The script's screenshots may go into folders that do not exist yet.
            for (const InputScriptStep& step : script->steps)
                if (step.kind == InputScriptStep::Kind::Screenshot)
                    if (const auto dir = std::filesystem::path(step.target).parent_path(); !dir.empty())
                        std::filesystem::create_directories(dir, ec);
            player.emplace(*script, view.get());
        }
        // The script's steps come in at the start of the frames; the fight then plays on to its knock-out.
        const int limit = o.frames >= 0 ? o.frames : 60 * 180;
        for (int frame = 0; frame < limit; ++frame) {
            const bool scripting = player && player->CurrentState() == InputScriptPlayer::State::Running;
            if (scripting && player->BeforeFrame(engine) == InputScriptPlayer::State::Failed) break;
            const bool scriptDone = !player || player->CurrentState() == InputScriptPlayer::State::Done;
            if (o.frames < 0 && scriptDone && referee->Ended()) break;
            engine.Tick();
        }
        if (player && player->CurrentState() == InputScriptPlayer::State::Failed) {
            std::fprintf(stderr, "fight_sandbox: %s\n", player->Error().c_str());
            ok = false;
        } else if (player && player->CurrentState() == InputScriptPlayer::State::Running) {
            std::fprintf(stderr, "fight_sandbox: %s\n", player->Interrupted("the run stopped").c_str());
            ok = false;
        }
        if (!o.screenshot.empty()) ok = Shot(view.get(), o.screenshot) && ok;
        if (referee->Ended())
            std::printf("knock-out: %s wins after %.1f s\n", referee->Winner() ? referee->Winner()->Name().c_str() : "?",
                        referee->FightTime());
        else
            std::printf("no knock-out after %.1f s of fighting\n", referee->FightTime());
        // Anything but a stand-in's note is a fault in a sandbox fight.
        int problems = 0;
        for (const engine::LogLine& line : log.Lines()) {
            if (line.level == engine::LogLevel::Info) continue;
            std::fprintf(stderr, "logged: %s\n", line.text.c_str());
            ++problems;
        }
        engine.SendApplicationQuit();
        result = ok && problems == 0 ? 0 : 1;
    }
    std::filesystem::remove_all(scratch, ec);
    return result;
}
