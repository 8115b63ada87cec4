// The rig's share of a battle load: dressing a fighter model from a build, and one battle avatar capture
// (dress the capture model, pose it and render it off screen into a 256x256 texture). A battle load does
// each twice, once per fighter. Headless, over the game's own assets.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "../tests/support/TempFolder.h"
#include "data/record/CharacterPartsSave.h"
#include "data/tables/ConfigDataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Template.h"
#include "engine/physics/LayerSettings.h"
#include "engine/platform/PlatformServices.h"
#include "fight/rig/CaptureManager.h"
#include "fight/rig/SkinMapping.h"

namespace {

struct World {
    kftest::TempFolder folder;
    engine::Engine engine;
    World() {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        engine::PlatformServices::InstallTestDoubles(engine, folder.Path());
        engine::LayerSettings::Load();
        ConfigDataManager::LoadAll();
    }
    ~World() { ConfigDataManager::ResetForTests(); }
};

CharacterPartsSave Mixed(int i) {
    const int a = 6 * (i % 20), b = 6 * ((i + 7) % 20);
    return CharacterPartsSave(std::array{a, b + 1, a + 2, b + 3, a + 4, b + 5}, false, false);
}

void DressBuild(benchmark::State& state) {
    World world;
    auto model = engine::Template::Load(ConfigDataManager::CharacterPrefabPath("Char_Empty"));
    SkinMapping* rig = model->Instantiate()->GetComponent<SkinMapping>();
    int i = 0;
    for (auto _ : state) {
        CharacterPartsSave build = Mixed(i++);
        rig->SetCharacter(build, false, true);
        benchmark::DoNotOptimize(build.isFullPartChar());
    }
}
BENCHMARK(DressBuild)->Unit(benchmark::kMicrosecond);

void AvatarCapture(benchmark::State& state) {
    World world;
    auto stage = engine::Template::Load("Prefabs/CaptureStage");
    auto* capture = stage->Instantiate()->GetComponent<CaptureManager>();
    world.engine.Tick();
    int i = 0;
    for (auto _ : state) {
        CharacterPartsSave build = Mixed(i++);
        capture->SetCaptureInfo(build);
        engine::SpritePtr avatar = capture->GetInGameAvatar("Player", (i & 1) != 0);
        benchmark::DoNotOptimize(avatar);
        world.engine.Tick(); // the replaced capture model is freed at the end of the frame
    }
}
BENCHMARK(AvatarCapture)->Unit(benchmark::kMillisecond);

// Both fighters of one battle load: two dressings and two captures.
void BattleLoadShare(benchmark::State& state) {
    World world;
    auto model = engine::Template::Load(ConfigDataManager::CharacterPrefabPath("Char_Empty"));
    SkinMapping* player = model->Instantiate()->GetComponent<SkinMapping>();
    SkinMapping* enemy = model->Instantiate()->GetComponent<SkinMapping>();
    auto stage = engine::Template::Load("Prefabs/CaptureStage");
    auto* capture = stage->Instantiate()->GetComponent<CaptureManager>();
    world.engine.Tick();
    int i = 0;
    for (auto _ : state) {
        CharacterPartsSave a = Mixed(i++), b = Mixed(i++);
        player->SetCharacter(a, false, false);
        enemy->SetCharacter(b, false, true);
        capture->SetCaptureInfo(a);
        engine::SpritePtr one = capture->GetInGameAvatar("Player", true);
        capture->SetCaptureInfo(b);
        engine::SpritePtr two = capture->GetInGameAvatar("Enemy", false);
        benchmark::DoNotOptimize(one);
        benchmark::DoNotOptimize(two);
        world.engine.Tick();
    }
}
BENCHMARK(BattleLoadShare)->Unit(benchmark::kMillisecond);

} // namespace
