// A fight on a plain stage: the player against a sparring opponent, in the game window (keys and gamepad as
// in the README) or headless with an input script.
//
//   fight_sandbox [--player HERO] [--enemy HERO] [--seed N] [--size WxH] [--set KEY=VALUE]...
//   fight_sandbox --headless [--script FILE] [--frames N] [--screenshot FILE] [...]
//
// Heroes are keys of the roster (Corvin, Talvok, ...). The opponent is driven by a seeded sparring loop (walk
// in, strike, guard, back off). A headless run ends when the script is done and the knock-out has played (or
// after --frames); it exits 1 when anything but a stand-in's note was logged as a warning or an error.
//
// The script is JSON: {"steps": [ ... ]} with the steps
//   {"button": "ATK", "frames": 3}          press a game button for some frames (default 1: a tap)
//   {"axis": "Horizontal", "value": 1, "frames": 30}   hold an axis, then let go (no frames: keep holding)
//   {"wait": 60}                            frames
//   {"waitFor": "FightStage/KnockOut", "timeout": 1800}   until the object exists (the knock-out has played)
//   {"screenshot": "build/fight.png"}       the current frame as a PNG
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
#include "fight/character/Controller.h"

namespace {

struct Options {
    std::string playerHero = "Corvin";
    std::string enemyHero = "Talvok";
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

// The sparring opponent: a seeded loop of short intentions written into its controller each frame.
class SparringPartner : public engine::Component {
public:
    engine::Ref<BaseCharacter> fighter;
    uint64_t seed = 1;

protected:
    void Start() override { mRandom.Seed(seed); }
    void Update() override {
        BaseCharacter* f = fighter.Get();
        if (f == nullptr || f->isPause() || !f->inputCtr) return;
        Controller& in = *f->inputCtr;
        in.ResetInput();
        in.ultimate = in.ultimateAds = false;
        BaseCharacter* op = f->_opponent.Get();
        if (op == nullptr) return;
        mLeft -= static_cast<float>(engine::Time::DeltaTime());
        if (mLeft <= 0.0f) Choose();
        const float dx = op->Trans().Position().x - f->Trans().Position().x;
        const float toward = dx > 0.0f ? 1.0f : -1.0f;
        switch (mIntent) {
        case Intent::Approach:
            if (std::abs(dx) > 1.4f) in.moveX = toward;
            else mLeft = 0.0f;
            break;
        case Intent::Strike:
            in.attack = mRandom.Range(0, 100) < 35; // presses land in the chain windows now and then
            break;
        case Intent::Guard:
            in.blockHold = true;
            break;
        case Intent::Retreat:
            in.moveX = -toward;
            break;
        case Intent::Skill:
            in.ki = true;
            mLeft = 0.0f;
            break;
        case Intent::Wait:
            break;
        }
    }

private:
    enum class Intent { Approach, Strike, Guard, Retreat, Skill, Wait };
    void Choose() {
        const int roll = mRandom.Range(0, 100);
        if (roll < 30) mIntent = Intent::Approach, mLeft = 1.5f;
        else if (roll < 60) mIntent = Intent::Strike, mLeft = mRandom.Range(0.6f, 1.4f);
        else if (roll < 75) mIntent = Intent::Guard, mLeft = mRandom.Range(0.5f, 1.2f);
        else if (roll < 85) mIntent = Intent::Retreat, mLeft = mRandom.Range(0.3f, 0.7f);
        else if (roll < 90) mIntent = Intent::Skill, mLeft = 0.1f;
        else mIntent = Intent::Wait, mLeft = mRandom.Range(0.2f, 0.6f);
    }
    engine::Random mRandom;
    Intent mIntent = Intent::Approach;
    float mLeft = 0.0f;
};

// Two health bars and two energy bars along the top of the view, fed by the fighters' panel events.
class SandboxHud {
public:
    void Build(engine::GameObject* camera, FightReferee& referee) {
        for (int side = 0; side < 2; ++side) {
            BaseCharacter* f = side == 0 ? referee.Player() : referee.Enemy();
            BattleInfo* panel = f ? f->battleInfo.Get() : nullptr;
            if (panel == nullptr) continue;
            const float sign = side == 0 ? -1.0f : 1.0f;
            Bar(camera, glm::vec3(sign * 2.9f, 2.95f, 10.0f), glm::vec2(4.6f, 0.28f), {0.15f, 0.15f, 0.18f, 1.0f}, -2);
            engine::ShapeRenderer* hp =
                Bar(camera, glm::vec3(sign * 2.9f, 2.95f, 10.0f), glm::vec2(4.5f, 0.2f), {0.85f, 0.2f, 0.2f, 1.0f}, -1);
            engine::ShapeRenderer* mp =
                Bar(camera, glm::vec3(sign * 2.9f, 2.68f, 10.0f), glm::vec2(4.5f, 0.1f), {0.25f, 0.6f, 1.0f, 1.0f}, -1);
            const float maxMp = f->maxMP > 0.0f ? f->maxMP : 1.0f;
            engine::Ref<engine::ShapeRenderer> hpRef(hp), mpRef(mp);
            auto place = [sign](engine::ShapeRenderer* r, float share, float y) {
                share = std::max(0.0f, std::min(1.0f, share));
                r->size.x = 4.5f * share;
                // Each bar keeps its outer end and empties toward it.
                r->GetTransform().SetLocalPosition(glm::vec3(sign * (5.15f - 4.5f * share * 0.5f), y, 10.0f));
            };
            place(hp, 1.0f, 2.95f);
            place(mp, f->MP() / maxMp, 2.68f);
            panel->eventUpdateHP.Add([hpRef, place](float fraction, int) {
                if (hpRef) place(hpRef.Get(), fraction, 2.95f);
            });
            panel->eventUpdateMP.Add([mpRef, place, maxMp](float energy) {
                if (mpRef) place(mpRef.Get(), energy / maxMp, 2.68f);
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

struct ScriptStep {
    enum class Kind { Button, Axis, Wait, WaitFor, Screenshot } kind = Kind::Wait;
    std::string target;
    float value = 0.0f;
    int frames = 1;
    bool hold = false;
};

std::optional<std::vector<ScriptStep>> LoadScript(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "fight_sandbox: cannot read %s\n", path.c_str());
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::Json json;
    std::string error;
    if (!engine::ParseJson(text, json, &error) || !json.is_object() || !json.contains("steps") || !json["steps"].is_array()) {
        std::fprintf(stderr, "fight_sandbox: %s: $: %s\n", path.c_str(), error.empty() ? "expected {\"steps\": [...]}" : error.c_str());
        return std::nullopt;
    }
    std::vector<ScriptStep> steps;
    size_t index = 0;
    for (const engine::Json& s : json["steps"]) {
        ScriptStep step;
        const std::string where = path + ": $.steps[" + std::to_string(index++) + "]";
        try {
            if (s.contains("button")) {
                step.kind = ScriptStep::Kind::Button;
                step.target = s["button"].get<std::string>();
                step.frames = s.value("frames", 1);
            } else if (s.contains("axis")) {
                step.kind = ScriptStep::Kind::Axis;
                step.target = s["axis"].get<std::string>();
                step.value = s.value("value", 0.0f);
                step.hold = !s.contains("frames");
                step.frames = s.value("frames", 0);
            } else if (s.contains("wait")) {
                step.kind = ScriptStep::Kind::Wait;
                step.frames = s["wait"].get<int>();
            } else if (s.contains("waitFor")) {
                step.kind = ScriptStep::Kind::WaitFor;
                step.target = s["waitFor"].get<std::string>();
                step.frames = s.value("timeout", 600);
            } else if (s.contains("screenshot")) {
                step.kind = ScriptStep::Kind::Screenshot;
                step.target = s["screenshot"].get<std::string>();
            } else {
                std::fprintf(stderr, "fight_sandbox: %s: unknown step\n", where.c_str());
                return std::nullopt;
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "fight_sandbox: %s: %s\n", where.c_str(), e.what());
            return std::nullopt;
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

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

// Plays the script (then lets the fight finish); false when a step failed.
bool RunScript(engine::Engine& engine, engine::HeadlessView* view, const std::vector<ScriptStep>& steps) {
    engine::ScriptedInput& input = engine::Input::Script();
    for (size_t i = 0; i < steps.size(); ++i) {
        const ScriptStep& s = steps[i];
        switch (s.kind) {
        case ScriptStep::Kind::Button:
            input.Press(s.target);
            engine.RunFrames(std::max(1, s.frames));
            input.Release(s.target);
            engine.RunFrames(1);
            break;
        case ScriptStep::Kind::Axis:
            input.SetAxis(s.target, s.value);
            if (!s.hold) {
                engine.RunFrames(std::max(1, s.frames));
                input.SetAxis(s.target, 0.0f);
            }
            engine.RunFrames(1);
            break;
        case ScriptStep::Kind::Wait:
            engine.RunFrames(s.frames);
            break;
        case ScriptStep::Kind::WaitFor:
            if (!engine.RunUntil([&] { return engine.FindObjectByName(s.target.substr(s.target.rfind('/') + 1)) != nullptr; },
                                 s.frames)) {
                std::fprintf(stderr, "fight_sandbox: step %zu (waitFor %s): not there after %d frames\n", i + 1,
                             s.target.c_str(), s.frames);
                return false;
            }
            break;
        case ScriptStep::Kind::Screenshot:
            if (!Shot(view, s.target)) return false;
            break;
        }
    }
    return true;
}

} // namespace

KF_REGISTER_COMPONENT(SparringPartner)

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
            stage = std::make_unique<FightStage>();
            BaseCharacter* player = stage->CreateFighter(FightStage::Player, o.playerHero, -2.5f);
            BaseCharacter* enemy = stage->CreateFighter(FightStage::Npc, o.enemyHero, 2.5f);
            stage->Bind(player, enemy);
            auto* partner = stage->Root()->AddComponent<SparringPartner>();
            partner->fighter.Reset(enemy);
            partner->seed = o.seed;
            referee = stage->Root()->AddComponent<FightReferee>();
            engine::Ref<engine::GameObject> root(stage->Root());
            referee->onKnockOut = [root](BaseCharacter*, BaseCharacter*) {
                if (root) engine::GameObject::Create("KnockOut", root.Get());
            };
            referee->StartBattle(player, enemy);
            hud.Build(stage->Camera()->GetGameObject(), *referee);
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
        if (!o.script.empty()) {
            const auto steps = LoadScript(o.script);
            ok = steps && RunScript(engine, view.get(), *steps);
        }
        if (o.frames >= 0) engine.RunFrames(o.frames);
        else if (ok) engine.RunUntil([&] { return referee->Ended(); }, 60 * 120);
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
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return result;
}
