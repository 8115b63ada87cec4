#pragma once
// Runs the game from its command line: the desktop window, the headless loop, or the asset validation.
#include <optional>

#include "app/CommandLine.h"
#include "app/InputScript.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace engine {
class Engine;
class GameObject;
} // namespace engine

class App {
public:
    explicit App(CommandLine commandLine) : mCommandLine(std::move(commandLine)) {}
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;
    // Returns the process exit code.
    int Run();

private:
    int RunValidate();
    int RunHeadless(engine::Engine& engine);
    int RunWindow(engine::Engine& engine);
    // The start-up stopped with an error (the window shows it on screen).
    bool BootFailed() const;
    // Reads --input-script and gives the run its data folder (a copy of the script's saves); false on error.
    bool PrepareInputScript(std::string& dataDir);

    CommandLine mCommandLine;
    engine::Ref<engine::GameObject> mGameRoot;
    std::optional<InputScript> mScript;
    // The temporary data folder that holds a copy of the script's saves; removed with the app.
    std::string mScriptDataDir;
    // Every line logged in a script run that fails on errors.
    std::optional<engine::LogCapture> mScriptErrors;
};
