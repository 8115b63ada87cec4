#pragma once
// Runs the game from its command line: the desktop window, the headless loop, or the asset validation.
// Ctrl+C, SIGTERM and SIGHUP end either loop as a quit does (the game's quit save runs).
#include <functional>

#include "app/CommandLine.h"
#include "engine/core/Ref.h"

namespace engine {
class Engine;
class GameObject;
} // namespace engine

class App {
public:
    explicit App(CommandLine commandLine) : mCommandLine(std::move(commandLine)) {}
    // Returns the process exit code: 0 after a quit, 1 when the game could not start or run, 2 for a bad
    // setting override.
    int Run();

    // Called before every headless frame with the frame's number (tests: act at a chosen moment).
    void SetBeforeFrame(std::function<void(engine::Engine&, int frame)> hook) { mBeforeFrame = std::move(hook); }

private:
    int RunValidate();
    int RunHeadless(engine::Engine& engine);
    int RunWindow(engine::Engine& engine);
    // The window with only the error panel, for a game that cannot start; exits 1 when it is closed.
    int RunErrorWindow(engine::Engine& engine, const std::string& message, const std::string& detail);
    // The start-up stopped with an error (the window shows it on screen).
    bool BootFailed() const;
    // A quit signal arrived: log it once and ask the engine to quit. True once one has.
    bool QuitOnSignal(engine::Engine& engine);

    CommandLine mCommandLine;
    engine::Ref<engine::GameObject> mGameRoot;
    std::function<void(engine::Engine&, int)> mBeforeFrame;
    bool mSignalSeen = false;
};
