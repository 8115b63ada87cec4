// Writes headless pictures of the settings popup and of the testing screen, for people to look at:
//   settings_screenshot [output folder]   (default: the current folder; settings.png, cheatmenu.png)
// The player record is a new one with vibration off and MEDIUM picked, so both switch states show.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "ToolOutput.h"
#include "boot/FlashScreenPopup.h"
#include "data/record/GameData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/LayerSettings.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/HeadlessView.h"
#include "engine/render/Screen.h"
#include "framework/ui/CanvasManager.h"
#include "framework/util/ScriptedFrameworkPlatform.h"
#include "screens/debug/CheatMenu.h"
#include "screens/debug/DebugPanels.h"
#include "screens/settings/SettingPopup.h"

namespace {

bool Shot(engine::Engine& engine, engine::HeadlessView& view, const std::string& identifier, const std::string& file) {
    try {
        KFramework::CanvasManager::Push(identifier);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "settings_screenshot: %s: %s\n", identifier.c_str(), e.what());
        return false;
    }
    engine.RunFrames(30); // past the opening transition
    if (!ToolOutput::WriteShot("settings_screenshot", view, file)) return false;
    KFramework::CanvasManager::PopAllLayer(KFramework::eUILayer::Popup);
    engine.RunFrames(30);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = ToolOutput::OutputFolder(argc, argv);
    // Everything the run writes goes to a throw-away folder, never the player's data folder.
    const std::string scratch = ToolOutput::ScratchFolder("settings_screenshot", "kfight-shot");
    if (scratch.empty()) return 1;
    std::error_code ec;
    int result = 0;
    {
        engine::EngineSettings settings;
        settings.headless = true;
        engine::Engine engine(settings);
        auto platform = std::make_shared<KFramework::ScriptedFrameworkPlatform>();
        platform->dataPath = scratch + "/data";
        std::filesystem::create_directories(platform->dataPath, ec);
        engine.SetService<KFramework::FrameworkPlatform>(platform);
        engine::PlatformServices::InstallTestDoubles(engine, scratch + "/platform");
        engine::LayerSettings::Load();

        std::string error;
        auto view = engine::HeadlessView::Create(1920, 1080, &error);
        if (!view) {
            std::fprintf(stderr, "settings_screenshot: %s\n", error.c_str());
            return 1;
        }
        GameData* record = engine::GameObject::Create("GameData")->AddComponent<GameData>();
        record->SetData("");
        record->SetVibrationStatus(false);
        record->SetDifficulty(record->CurrentGameMode(), GameDifficult::MEDIUM);
        KFramework::CanvasManager::I();
        KFramework::CanvasManager::DefaultDataPath = "UI/";
        DebugPanels::SetEnabled(true);
        FlashScreenPopup::isLoading = false; // no launch screen here: the popups do their opening work

        if (!Shot(engine, *view, SettingPopup::Identifier, (out / "settings.png").string())) result = 1;
        if (!Shot(engine, *view, CheatMenu::Identifier, (out / "cheatmenu.png").string())) result = 1;
    }
    std::filesystem::remove_all(scratch, ec);
    return result;
}
