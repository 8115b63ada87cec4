#pragma once
// The one entry point that starts the game on an engine: it forgets any earlier run's process state (every
// registered reset, KFramework::ProcessState), loads the layer names, builds the managers' object (kept
// across scene loads) and the root canvas with the menu stack. The game manager's Start, in the first frame,
// opens the launch screen and runs the start-up sequence; the app only ticks frames afterwards.
//
// The app does not call it itself: it loads the boot scene (build index 0), whose region gate loads the game
// scene, whose one component (GameBootRunner) calls Start with the options the app set:
//
//   engine::Engine engine(settings);
//   engine::PlatformServices::InstallDesktop(engine, options);
//   GameBoot::SetLaunchOptions({.debug = commandLine.debug});
//   engine::SceneManager::I().LoadScene(GameBoot::BootSceneIndex);
//   ...tick...
//
// Tests call Start directly.
//
// A fatal error of the app's own set-up (before or instead of the boot) goes on screen with
// StartupErrorScreen::Show.
#include <string>

namespace engine {
class Engine;
class GameObject;
} // namespace engine

struct GameBootOptions {
    // The debug panels are reachable (the hub shows a DEBUG button that opens the cheat menu).
    bool debug = false;
};

class GameBoot {
public:
    static constexpr const char* RootName = "[Game]";
    static constexpr int BootSceneIndex = 0;

    // Builds the game on the engine (which must be the current one); returns the managers' object.
    static engine::GameObject* Start(engine::Engine& engine, const GameBootOptions& options = {});
    // Whether this run was started with the debug panels.
    static bool DebugEnabled();

    // The options the game scene starts the game with.
    static void SetLaunchOptions(const GameBootOptions& options) { sLaunch = options; }
    static GameBootOptions LaunchOptions() { return sLaunch; }
    // Why the game scene's start failed, or "".
    static const std::string& StartError() { return sStartError; }
    static void SetStartError(std::string error) { sStartError = std::move(error); }
    // Forgets the launch options and the start error.
    static void ResetForTests();

private:
    inline static GameBootOptions sLaunch;
    inline static std::string sStartError;
};
