#include "app/App.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "boot/GameBoot.h"
#include "boot/GameManager.h"
#include "boot/StartupErrorScreen.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/AssetValidator.h"
#include "engine/data/Resources.h"
#include "engine/physics/LayerSettings.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/GameWindow.h"
#include "engine/render/HeadlessView.h"

int App::Run() {
    if (!mCommandLine.assetsDir.empty()) engine::Resources::SetRoot(mCommandLine.assetsDir);
    if (mCommandLine.validate) return RunValidate();

    engine::EngineSettings settings;
    settings.headless = mCommandLine.headless;
    if (mCommandLine.seed) settings.seed = *mCommandLine.seed;
    engine::Engine engine(settings);

    engine::PlatformOptions platform;
    platform.dataDir = mCommandLine.dataDir;
    platform.settingOverrides = mCommandLine.settings;
    std::string error;
    if (!engine::PlatformServices::InstallDesktop(engine, platform, &error)) {
        std::fprintf(stderr, "kfight: %s\n", error.c_str());
        return 1;
    }
    // The boot loads the layer names, builds the managers and the menu stack; the first frames run the rest.
    std::string bootError;
    try {
        mGameRoot = GameBoot::Start(engine, {.debug = mCommandLine.debug});
    } catch (const std::exception& e) {
        bootError = e.what();
    }
    if (!bootError.empty()) {
        engine::Log::Error("kfight: the game could not start: ", bootError);
        if (mCommandLine.headless) return 1;
        StartupErrorScreen::Show("The game could not start.", {bootError});
    }
    return mCommandLine.headless ? RunHeadless(engine) : RunWindow(engine);
}

bool App::BootFailed() const {
    GameManager* manager = mGameRoot ? mGameRoot->GetComponent<GameManager>() : nullptr;
    return manager && manager->BootState() == GameManager::eBootState::Failed;
}

int App::RunValidate() {
    std::vector<std::string> errors;
    engine::LayerSettings::Load(engine::LayerSettings::kResourcePath, &errors);
    for (auto& e : engine::AssetValidator::RunAll()) errors.push_back(e);
    for (auto& e : errors) std::fprintf(stdout, "%s\n", e.c_str());
    if (errors.empty()) {
        std::fprintf(stdout, "kfight: every asset under %s is valid\n", engine::Resources::Root().c_str());
        return 0;
    }
    std::fprintf(stdout, "kfight: %zu error%s\n", errors.size(), errors.size() == 1 ? "" : "s");
    return 1;
}

int App::RunHeadless(engine::Engine& engine) {
    std::unique_ptr<engine::HeadlessView> view;
    if (!mCommandLine.screenshot.empty()) {
        std::string error;
        view = engine::HeadlessView::Create(mCommandLine.width, mCommandLine.height, &error);
        if (!view) {
            engine::Log::Error("cannot render headless: ", error);
            return 1;
        }
    }
    bool failed = false;
    for (int frame = 0; (mCommandLine.frames < 0 || frame < mCommandLine.frames) && !engine.QuitRequested(); ++frame) {
        engine.Tick();
        // Headless nobody reads the error panel: stop at once and say so through the exit code.
        if ((failed = BootFailed())) break;
    }
    engine.SendApplicationQuit();
    if (view) {
        std::string error;
        if (!view->Screenshot(mCommandLine.screenshot, &error)) {
            engine::Log::Error("cannot write the screenshot ", mCommandLine.screenshot, ": ", error);
            return 1;
        }
        engine::Log::Info("screenshot written to ", mCommandLine.screenshot);
    }
    if (failed) {
        std::fprintf(stderr, "kfight: the game could not start (see the log)\n");
        return 1;
    }
    return 0;
}

int App::RunWindow(engine::Engine& engine) {
    engine::WindowSettings ws;
    ws.width = mCommandLine.width;
    ws.height = mCommandLine.height;
    std::string error;
    auto window = engine::GameWindow::Open(engine, ws, &error);
    if (!window) {
        std::fprintf(stderr,
                     "kfight: cannot open the game window (%s).\n"
                     "Run the headless demo instead: kfight --headless (see --help).\n",
                     error.c_str());
        return 1;
    }
    window->Run();
    engine.SendApplicationQuit();
    return 0;
}
