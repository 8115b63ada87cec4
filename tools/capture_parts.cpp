// Writes a picture of every part of the parts table, as the part stage of the capture manager renders it:
//   capture_parts [--data-dir DIR]
// The pictures go to <data folder>/App/Data/PartAvatars/<name>.png (the game's data folder, or DIR), one per
// part in table order: "<hero>_<slot>.png", or the part's mapping name for a part of no hero.
#include <cstdio>
#include <filesystem>
#include <string>

#include "data/record/CharacterPartsSave.h"
#include "data/tables/ConfigDataManager.h"
#include "engine/core/Engine.h"
#include "engine/data/Template.h"
#include "engine/physics/LayerSettings.h"
#include "engine/platform/PlatformServices.h"
#include "fight/rig/CaptureManager.h"
#include "framework/util/Utility.h"

int main(int argc, char** argv) {
    engine::PlatformOptions platform;
    platform.logToFile = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--data-dir" && i + 1 < argc) {
            platform.dataDir = argv[++i];
        } else {
            std::fprintf(stderr, "usage: capture_parts [--data-dir DIR]\n");
            return 2;
        }
    }
    engine::EngineSettings settings;
    settings.headless = true;
    engine::Engine engine(settings);
    std::string error;
    if (!engine::PlatformServices::InstallDesktop(engine, platform, &error)) {
        std::fprintf(stderr, "capture_parts: %s\n", error.c_str());
        return 1;
    }
    engine::LayerSettings::Load();
    const ConfigLoadResult loaded = ConfigDataManager::LoadAll();
    if (!loaded.ok) {
        for (const auto& e : loaded.errors) std::fprintf(stderr, "%s\n", e.c_str());
        return 1;
    }
    auto stage = engine::Template::Load("Prefabs/CaptureStage", &error);
    engine::GameObject* root = stage ? stage->Instantiate() : nullptr;
    CaptureManager* capture = root ? root->GetComponent<CaptureManager>() : nullptr;
    if (!capture) {
        std::fprintf(stderr, "capture_parts: no capture stage: %s\n", error.c_str());
        return 1;
    }
    engine.Tick();
    // The part stage looks the parts up on a capture model: any build makes one.
    CharacterPartsSave build;
    capture->SetCaptureInfo(build);
    engine::RoutineHandle run = capture->StartCoroutine(capture->CaptureAllParts());
    while (run.IsRunning()) engine.Tick();

    namespace fs = std::filesystem;
    const fs::path folder = fs::path(KFramework::Utility::GetSavePath()) / CaptureManager::PartAvatarFolder;
    size_t count = 0;
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(folder, ec))
        if (f.path().extension() == ".png") ++count;
    std::printf("capture_parts: %zu pictures in %s\n", count, folder.string().c_str());
    return count == ConfigDataManager::configCharacters->parts.size() ? 0 : 1;
}
