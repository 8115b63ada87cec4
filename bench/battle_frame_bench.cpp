// A stand-in battle frame through Engine::Tick: an arena (ground, walls, a few props), two fighters with
// bodies, capsules and animators that probe the world four times per fixed step, 30 running tweens and 300
// components that do nothing per frame; with and without a 41-object HUD canvas that does not change
// between frames. The difference of the two medians is what an idle HUD costs a frame.
// Run with --benchmark_repetitions=5 --benchmark_report_aggregates_only=true.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

using namespace engine;
using namespace engine::ui;

namespace {

constexpr int kGroundLayer = 14;
constexpr int kWallLayer = 15;
constexpr int kFighterLayer = 8;

// The fighter's per-step work in miniature: ground, wall and opponent probes, then walking to and fro.
class StandInFighter : public Component {
public:
    Rigidbody2D* body = nullptr;
    CapsuleCollider2D* capsule = nullptr;
    float facing = 1.0f;
    int grounded = 0;

protected:
    void FixedUpdate() override {
        const glm::vec2 centre = capsule->Bounds().Center();
        const uint32_t ground = 1u << kGroundLayer, wall = 1u << kWallLayer, fighters = 1u << kFighterLayer;
        grounded += Physics2D::BoxCast(centre, capsule->size, 0.0f, {0.0f, -1.0f}, 0.05f, ground) ? 1 : 0;
        if (Physics2D::Raycast(centre, {facing, 0.0f}, 0.6f, wall)) facing = -facing;
        Physics2D::Raycast(centre, {-facing, 0.0f}, 0.6f, wall);
        Physics2D::CapsuleCast(centre, capsule->size, CapsuleDirection2D::Vertical, 0.0f, {facing, 0.0f}, 1.2f, fighters, body);
        body->SetVelocity({2.5f * facing, body->Velocity().y});
    }
};

// A component with no per-frame work, like the many data holders and event relays of a real scene.
class Idle : public Component {
public:
    int value = 0;
};

void BuildArena() {
    auto wall = [](const char* name, glm::vec2 centre, glm::vec2 size, int layer) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->GetTransform().SetPosition(glm::vec3(centre, 0.0f));
        go->AddComponent<BoxCollider2D>()->size = size;
    };
    wall("Ground", {0.0f, -0.5f}, {40.0f, 1.0f}, kGroundLayer);
    wall("WallLeft", {-20.5f, 6.0f}, {1.0f, 14.0f}, kWallLayer);
    wall("WallRight", {20.5f, 6.0f}, {1.0f, 14.0f}, kWallLayer);
    for (int i = 0; i < 6; ++i) wall("Prop", {-15.0f + 6.0f * static_cast<float>(i), 8.0f}, {1.5f, 0.4f}, 0);
}

void BuildFighter(const char* name, float x, float facing) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(kFighterLayer);
    go->GetTransform().SetPosition({x, 1.05f, 0.0f});
    auto* body = go->AddComponent<Rigidbody2D>();
    body->mass = 70.0f;
    body->fixedRotation = true;
    auto* capsule = go->AddComponent<CapsuleCollider2D>();
    capsule->size = {0.6f, 2.0f};
    auto* animator = go->AddComponent<Animator>();
    animator->clipLibraries = {"Base"};
    animator->SetController("Fighter");
    auto* fighter = go->AddComponent<StandInFighter>();
    fighter->body = body;
    fighter->capsule = capsule;
    fighter->facing = facing;
    // The six parts a puppet is drawn from, each with a transform.
    for (const char* part : {"Head", "Body", "ArmL", "ArmR", "LegL", "LegR"}) GameObject::Create(part, go);
}

void BuildTweens(std::vector<float>& values) {
    values.assign(30, 0.0f);
    GameObject* holder = GameObject::Create("Effects");
    for (int i = 0; i < 30; ++i) {
        float* v = &values[static_cast<size_t>(i)];
        Tweens::To<float>([v] { return *v; }, [v](const float& x) { *v = x; }, 1.0f, 0.5f + 0.05f * static_cast<float>(i), holder)
            ->SetLoops(-1, LoopType::Yoyo);
    }
}

void BuildIdle() {
    for (int i = 0; i < 30; ++i) {
        GameObject* go = GameObject::Create("Idle" + std::to_string(i));
        for (int c = 0; c < 10; ++c) go->AddComponent<Idle>();
    }
}

// The battle HUD: two player panels (portrait, name, health and energy bars, combo counter, a row of four
// skill icons), the timer, the pause button and the touch controls: 41 objects.
int BuildHud() {
    Canvas* canvas = UIFactory::CreateCanvas("BattleHud");
    GameObject* root = canvas->GetGameObject();
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? 40.0f : 1400.0f;
        Image* panel = UIFactory::CreateImage(side == 0 ? "PlayerPanel" : "EnemyPanel", root, "panel_item");
        UIFactory::Place(RectTransform::Of(panel->GetGameObject()), {0.0f, 1.0f}, {x, -40.0f}, {480.0f, 200.0f});
        GameObject* p = panel->GetGameObject();
        UIFactory::CreateImage("Avatar", p, "avatar", Color::White(), {120.0f, 120.0f});
        UIFactory::CreateText("Name", p, side == 0 ? "Corvin" : "Murk Titan", 32.0f, {300.0f, 40.0f});
        Image* hpBack = UIFactory::CreateImage("HealthBack", p, "bar_back", Color::White(), {320.0f, 30.0f});
        Image* hp = UIFactory::CreateImage("HealthFill", hpBack->GetGameObject(), "bar_fill", Color::White(), {320.0f, 30.0f});
        hp->fillAmount = 0.8f;
        Image* enBack = UIFactory::CreateImage("EnergyBack", p, "bar_back", Color::White(), {320.0f, 16.0f});
        UIFactory::CreateImage("EnergyFill", enBack->GetGameObject(), "bar_fill", Color::White(), {320.0f, 16.0f});
        UIFactory::CreateText("Combo", p, "3 HITS", 28.0f, {200.0f, 40.0f});
        RectTransform* skills = UIFactory::CreateRect("Skills", p, {320.0f, 64.0f});
        auto* row = skills->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
        row->spacing = 8.0f;
        for (int i = 0; i < 4; ++i) UIFactory::CreateImage("Skill" + std::to_string(i), skills->GetGameObject(), "skill_icon");
    }
    Image* timer = UIFactory::CreateImage("TimerPanel", root, "panel_item", Color::White(), {160.0f, 100.0f});
    UIFactory::CreateText("Timer", timer->GetGameObject(), "99", 64.0f, {160.0f, 100.0f});
    UIFactory::CreateButton("Pause", root, "II", "btn_green", {90.0f, 90.0f});
    Image* stick = UIFactory::CreateImage("Joystick", root, "joystick_back", Color::White(), {260.0f, 260.0f});
    UIFactory::CreateImage("Knob", stick->GetGameObject(), "joystick_knob", Color::White(), {110.0f, 110.0f});
    for (int i = 0; i < 4; ++i) {
        Button* b = UIFactory::CreateButton("Attack" + std::to_string(i), root, "", "btn_round", {140.0f, 140.0f});
        b->GetGameObject()->Find("Text")->SetActive(false); // the icon stands in for the label
    }
    int objects = 0;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        ++objects;
        for (const auto& c : o->Children()) stack.push_back(c.get());
    }
    return objects;
}

void BM_BattleFrame(benchmark::State& state) {
    const bool hud = state.range(0) != 0;
    Log::SetConsoleLevel(LogLevel::Error);
    Layers::Reset();
    Screen::SetSize(1920, 1080);
    {
        Engine engine;
        std::vector<float> values;
        BuildArena();
        BuildFighter("Player", -4.0f, 1.0f);
        BuildFighter("Enemy", 4.0f, -1.0f);
        BuildTweens(values);
        BuildIdle();
        const int hudObjects = hud ? BuildHud() : 0;
        for (int i = 0; i < 60; ++i) engine.Tick(1.0 / 60.0); // start-up and landing
        for (auto _ : state) engine.Tick(1.0 / 60.0);
        state.counters["hud_objects"] = hudObjects;
    }
    Screen::Reset();
}
BENCHMARK(BM_BattleFrame)->ArgName("hud")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
