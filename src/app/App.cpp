#include "app/App.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/render/GameWindow.h"
#include "engine/render/HeadlessView.h"

int App::Run() {
    if (!mCommandLine.assetsDir.empty()) engine::Resources::SetRoot(mCommandLine.assetsDir);
    if (mCommandLine.validate) return RunValidate();

    engine::EngineSettings settings;
    settings.headless = mCommandLine.headless;
    if (mCommandLine.seed) settings.seed = *mCommandLine.seed;
    engine::Engine engine(settings);
    return mCommandLine.headless ? RunHeadless(engine) : RunWindow(engine);
}

int App::RunValidate() {
    std::fprintf(stderr, "kfight: --validate is not available in this build\n");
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
    for (int frame = 0; (mCommandLine.frames < 0 || frame < mCommandLine.frames) && !engine.QuitRequested(); ++frame)
        engine.Tick();
    engine.SendApplicationQuit();
    if (view) {
        std::string error;
        if (!view->Screenshot(mCommandLine.screenshot, &error)) {
            engine::Log::Error("cannot write the screenshot ", mCommandLine.screenshot, ": ", error);
            return 1;
        }
        engine::Log::Info("screenshot written to ", mCommandLine.screenshot);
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
