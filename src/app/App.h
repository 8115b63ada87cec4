#pragma once
// Runs the game from its command line: the desktop window, the headless loop, or the asset validation.
// Ctrl+C, SIGTERM and SIGHUP end either loop as a quit does (the game's quit save runs).
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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
    // Returns the process exit code: 0 after a quit, 1 when the game could not start or run, 2 for a bad
    // setting override.
    int Run();

    // How many validation errors are printed; the rest are counted.
    static constexpr size_t kMaxListedErrors = 200;
    // Prints the validation errors (the first kMaxListedErrors, bytes escaped, then the count); the exit code.
    static int ReportValidation(const std::vector<std::string>& errors, std::FILE* out);

    // Called before every frame, headless or in the window, with its number (tests: act at a chosen moment).
    void SetBeforeFrame(std::function<void(engine::Engine&, int frame)> hook) { mBeforeFrame = std::move(hook); }

private:
    int RunValidate();
    int RunHeadless(engine::Engine& engine);
    int RunWindow(engine::Engine& engine);
    // The window with only the error panel, for a game that cannot start; exits 1 when it is closed.
    int RunErrorWindow(engine::Engine& engine, const std::string& message, const std::string& detail);
    // The start-up stopped with an error (the window shows it on screen).
    bool BootFailed();
    // A quit signal arrived: log it once and ask the engine to quit. True once one has.
    bool QuitOnSignal(engine::Engine& engine);
    // Reads --input-script and gives the run its data folder (a copy of the script's saves); false on error.
    bool PrepareInputScript(std::string& dataDir);

    CommandLine mCommandLine;
    engine::Ref<engine::GameObject> mGameRoot;
    std::function<void(engine::Engine&, int)> mBeforeFrame;
    bool mSignalSeen = false;
    std::optional<InputScript> mScript;
    // The temporary data folder that holds a copy of the script's saves; removed with the app.
    std::string mScriptDataDir;
    // Every line logged in a script run that fails on errors.
    std::optional<engine::LogCapture> mScriptErrors;
};
