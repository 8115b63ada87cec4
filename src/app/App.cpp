/*
 * Carries one run of the game from its command line to a process exit code. Run sets the asset
 * root, then either validates the assets or prepares the input script, builds the engine, installs
 * the platform services and loads the boot scene. After that it hands the engine to the headless
 * loop or the window loop. Both loops call the test hook, then check for a signal, then advance
 * the game, and tell the game it is quitting once they end. The script, its error capture and the
 * temporary data folder are members, so they last until the App is destroyed.
 */
#include "app/App.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "app/InputScriptPlayer.h"
#include "boot/GameBoot.h"
#include "boot/GameManager.h"
#include "boot/StartupErrorScreen.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/AssetValidator.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneManager.h"
#include "engine/physics/LayerSettings.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/QuitSignals.h"
#include "engine/render/GameWindow.h"
#include "engine/render/HeadlessView.h"

namespace {
// The signal handlers belong to one run: installed for it, the defaults back whatever way it ends.
struct SignalScope {
    SignalScope() { engine::QuitSignals::Install(); }
    ~SignalScope() { engine::QuitSignals::Uninstall(); }
    // A copy's destructor would take the handlers away while the run still needs them.
    SignalScope(const SignalScope&) = delete;
    SignalScope& operator=(const SignalScope&) = delete;
};

// Ends by itself: 900 frames at the fixed 1/60 s step are 15 seconds of game time.
constexpr const char* kEndingHint = "make demo (or kfight --headless --frames 900)";
} // namespace

namespace fs = std::filesystem;

// The clock is static state that outlives the App, so a start time set by the script is undone
// here. mScriptDataDir is filled only when PrepareInputScript made the folder itself, so a folder
// given with --data-dir is not removed.
App::~App() {
    if (mScript && mScript->clock) engine::Clock::Reset();
    if (!mScriptDataDir.empty()) {
        // With an error_code a failed removal is ignored; an exception leaving a destructor would
        // end the process.
        std::error_code ec;
        fs::remove_all(mScriptDataDir, ec);
    }
}

// dataDir goes both ways: when it is empty and the script has saves, it comes back naming a new
// temporary folder. Otherwise it keeps its value.
bool App::PrepareInputScript(std::string& dataDir) {
    std::string error;
    mScript = InputScript::Load(mCommandLine.inputScript, &error);
    if (!mScript) {
        std::fprintf(stderr, "kfight: %s\n", error.c_str());
        return false;
    }
    // The capture starts before the engine is built, so errors logged during start-up count as
    // well.
    if (mScript->failOnError) mScriptErrors.emplace();
    if (mScript->savesDir.empty()) return true;
    // The checked-in saves stay as they are: the run plays on a copy.
    std::error_code ec;
    if (dataDir.empty()) {
        // mkdtemp writes a unique name over the six X's in place and creates the folder, so
        // pattern holds the real path afterwards.
        std::string pattern = (fs::temp_directory_path() / "kfight-script-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::fprintf(stderr, "kfight: %s\n", mScript->Error("no temporary data folder can be made").c_str());
            return false;
        }
        mScriptDataDir = dataDir = pattern;
    } else {
        // The copy below overwrites ec, so it is the copy's result that gets reported.
        fs::create_directories(dataDir, ec);
    }
    // In a folder given with --data-dir, files of the same name are replaced and the others stay.
    fs::copy(mScript->savesDir, dataDir, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) {
        std::fprintf(stderr, "kfight: %s\n",
                     mScript->Error("the saves cannot be copied to " + dataDir + ": " + ec.message()).c_str());
        return false;
    }
    return true;
}

int App::Run() {
    // Set before anything loads, so that --validate also reads the folder given with --assets.
    if (!mCommandLine.assetsDir.empty()) engine::Resources::SetRoot(mCommandLine.assetsDir);
    if (mCommandLine.validate) return RunValidate();
    std::string dataDir = mCommandLine.dataDir;
    if (!mCommandLine.inputScript.empty() && !PrepareInputScript(dataDir)) return 1;

    // Before the engine and SDL start: SDL leaves handlers that are already there alone.
    SignalScope signals;
    engine::EngineSettings settings;
    settings.headless = mCommandLine.headless;
    if (mCommandLine.seed) settings.seed = *mCommandLine.seed;
    // Declared after the signal scope, so the engine is destroyed first and the handlers stay
    // until it is gone.
    engine::Engine engine(settings);
    // Must come before the boot scene loads, so that whatever the scene starts already sees the
    // script's time.
    if (mScript && mScript->clock) InputScriptPlayer::SetClock(*mScript->clock);

    engine::PlatformOptions platform;
    platform.dataDir = dataDir;
    platform.settingOverrides = mCommandLine.settings;
    std::string error;
    auto failure = engine::PlatformServices::InstallFailure::None;
    if (!engine::PlatformServices::InstallDesktop(engine, platform, &error, &failure)) {
        std::fprintf(stderr, "kfight: %s\n", error.c_str());
        if (failure == engine::PlatformServices::InstallFailure::BadOverride) return 2;
        // A second game on the folder goes away at once; a folder that cannot keep the saves is shown.
        if (failure == engine::PlatformServices::InstallFailure::FolderNotWritable && !mCommandLine.headless)
            return RunErrorWindow(engine, "The game cannot keep its saves.", error);
        return 1;
    }
    // The boot scene's region gate loads the game scene, which starts the game with these options.
    GameBoot::SetLaunchOptions({.debug = mCommandLine.debug});
    // A false return and an exception both end up in this text, so the two kinds of failure are
    // handled in one place below.
    std::string bootError;
    try {
        if (!engine::SceneManager::I().LoadScene(GameBoot::BootSceneIndex))
            bootError = "the boot scene (build index 0) could not be loaded";
    } catch (const std::exception& e) {
        bootError = e.what();
    }
    // Headless stops here. With a window the error panel is put up and control falls through to
    // RunWindow, whose loop keeps it on screen.
    if (!bootError.empty()) {
        engine::Log::Error("kfight: the game could not start: ", bootError);
        if (mCommandLine.headless) return 1;
        StartupErrorScreen::Show("The game could not start.", {bootError});
    }
    return mCommandLine.headless ? RunHeadless(engine) : RunWindow(engine);
}

// The loops poll this once a frame, so logging and the quit request run in ordinary code and not
// inside a signal handler.
bool App::QuitOnSignal(engine::Engine& engine) {
    const int signal = engine::QuitSignals::Received();
    if (signal == 0) return false;
    if (!mSignalSeen) {
        mSignalSeen = true;
        engine::Log::Info("kfight: ", engine::QuitSignals::Name(signal), " received; quitting with the quit save");
        engine.RequestQuit();
    }
    return true;
}

bool App::BootFailed() {
    if (!GameBoot::StartError().empty()) return true;
    // The managers' object appears once the game scene has started the game.
    if (!mGameRoot)
        if (GameManager* found = engine::Engine::I().FindObjectOfType<GameManager>(true)) mGameRoot = found->GetGameObject();
    // The object is kept once found, so the search stops, while the component is fetched again on
    // each call. No manager yet counts as not failed, which lets the loop go on while the boot
    // scene is still up.
    GameManager* manager = mGameRoot ? mGameRoot->GetComponent<GameManager>() : nullptr;
    return manager && manager->BootState() == GameManager::eBootState::Failed;
}

// The layer settings add to the same list as the asset checks, so one run reports both.
int App::RunValidate() {
    std::vector<std::string> errors;
    engine::LayerSettings::Load(engine::LayerSettings::kResourcePath, &errors);
    for (auto& e : engine::AssetValidator::RunAll()) errors.push_back(e);
    return ReportValidation(errors, stdout);
}

// With 250 errors it prints 200 lines, then "50 more not listed", then "250 errors", and returns
// 1.
int App::ReportValidation(const std::vector<std::string>& errors, std::FILE* out) {
    if (errors.empty()) {
        std::fprintf(out, "kfight: every asset under %s is valid\n", engine::Resources::Root().c_str());
        return 0;
    }
    // A file broken in one place can fault a thousand times over: the first lines say where, the count how much.
    const size_t listed = std::min(errors.size(), kMaxListedErrors);
    for (size_t i = 0; i < listed; ++i) std::fprintf(out, "%s\n", engine::Log::Printable(errors[i], 2000).c_str());
    if (listed < errors.size()) std::fprintf(out, "kfight: ... and %zu more not listed\n", errors.size() - listed);
    std::fprintf(out, "kfight: %zu error%s\n", errors.size(), errors.size() == 1 ? "" : "s");
    return 1;
}

int App::RunHeadless(engine::Engine& engine) {
    std::unique_ptr<engine::HeadlessView> view;
    bool scriptDraws = false;
    if (mScript)
        for (const InputScriptStep& step : mScript->steps) scriptDraws |= step.kind == InputScriptStep::Kind::Screenshot;
    // The renderer is created only when --screenshot or a screenshot step needs it; otherwise the
    // player below gets a null view.
    if (!mCommandLine.screenshot.empty() || scriptDraws) {
        std::string error;
        view = engine::HeadlessView::Create(mCommandLine.width, mCommandLine.height, &error);
        if (!view) {
            engine::Log::Error("cannot render headless: ", error);
            return 1;
        }
    }
    std::optional<InputScriptPlayer> player;
    if (mScript) player.emplace(*mScript, view.get());
    bool failed = false;
    int frame = 0;
    // A negative limit means no limit. With --frames 3 the frames are 0, 1 and 2; with --frames 0
    // none runs.
    for (; (mCommandLine.frames < 0 || frame < mCommandLine.frames) && !engine.QuitRequested(); ++frame) {
        if (mBeforeFrame) mBeforeFrame(engine, frame);
        if (QuitOnSignal(engine)) break;
        // Script steps come in at the start of the frame, as the window's events do.
        if (player && player->BeforeFrame(engine) != InputScriptPlayer::State::Running) break;
        // A script that has finished or failed leaves the loop before this call, so its last frame
        // is not ticked.
        engine.Tick();
        // Headless nobody reads the error panel: stop at once and say so through the exit code.
        if ((failed = BootFailed())) break;
    }
    // Sent however the loop ended, and before the error count is read, so errors logged while
    // quitting also fail a failOnError script.
    engine.SendApplicationQuit();
    std::string scriptError;
    // A script that is still running is a failure too: a wait of 200 under --frames 100 reports
    // that the run stopped after 100 frames. Logged errors are looked at only when neither of the
    // first two cases applies.
    if (player) {
        if (player->CurrentState() == InputScriptPlayer::State::Failed) scriptError = player->Error();
        else if (player->CurrentState() == InputScriptPlayer::State::Running && !failed)
            scriptError = player->Interrupted(engine.QuitRequested() ? "the game quit"
                                                                     : "the run stopped after " + std::to_string(frame) + " frames (--frames)");
        else if (mScriptErrors && mScriptErrors->Count(engine::LogLevel::Error) > 0)
            scriptError = mScript->Error(std::to_string(mScriptErrors->Count(engine::LogLevel::Error)) +
                                         " error(s) were logged; the first: " + mScriptErrors->Errors().front());
    }
    // Comes before the checks for failure, so a failed run still leaves its picture.
    if (view && !mCommandLine.screenshot.empty()) {
        std::string error;
        if (!view->Screenshot(mCommandLine.screenshot, &error)) {
            engine::Log::Error("cannot write the screenshot: ", error);
            return 1;
        }
        engine::Log::Info("screenshot written to ", mCommandLine.screenshot);
    }
    // Tested before the script's error, because a game that did not start is the cause to report.
    if (failed) {
        std::fprintf(stderr, "kfight: the game could not start (see the log)\n");
        return 1;
    }
    if (!scriptError.empty()) {
        std::fprintf(stderr, "kfight: %s\n", scriptError.c_str());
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
                     "Run the headless demo instead: %s.\n",
                     error.c_str(), kEndingHint);
        return 1;
    }
    // --frames is not looked at here; only a quit request or a signal ends the loop.
    for (int frame = 0; !engine.QuitRequested(); ++frame) {
        if (mBeforeFrame) mBeforeFrame(engine, frame);
        if (QuitOnSignal(engine)) break;
        window->RunFrame();
    }
    engine.SendApplicationQuit();
    return 0;
}

int App::RunErrorWindow(engine::Engine& engine, const std::string& message, const std::string& detail) {
    engine::WindowSettings ws;
    ws.width = mCommandLine.width;
    ws.height = mCommandLine.height;
    std::string error;
    auto window = engine::GameWindow::Open(engine, ws, &error);
    if (!window) return 1; // the reason is on stderr already
    StartupErrorScreen::Show(message, {detail});
    // The boot scene has not been loaded on this path, so the loop has only the error panel to
    // show.
    for (int frame = 0; !engine.QuitRequested(); ++frame) {
        if (mBeforeFrame) mBeforeFrame(engine, frame);
        if (QuitOnSignal(engine)) break;
        window->RunFrame();
    }
    return 1;
}
