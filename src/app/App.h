#pragma once
// Runs the game from its command line: the desktop window, the headless loop, or the asset validation.
#include "app/CommandLine.h"
#include "engine/core/Ref.h"

namespace engine {
class Engine;
class GameObject;
} // namespace engine

class App {
public:
    explicit App(CommandLine commandLine) : mCommandLine(std::move(commandLine)) {}
    // Returns the process exit code.
    int Run();

private:
    int RunValidate();
    int RunHeadless(engine::Engine& engine);
    int RunWindow(engine::Engine& engine);
    // The start-up stopped with an error (the window shows it on screen).
    bool BootFailed() const;

    CommandLine mCommandLine;
    engine::Ref<engine::GameObject> mGameRoot;
};
