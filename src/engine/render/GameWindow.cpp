/*
 * Opens the SDL window, ties it to the engine with two hooks and runs the timed loop. The loop
 * only ticks the engine; events and drawing happen inside the tick, through the frame-start and
 * render hooks. Both hooks hold a plain pointer to the window, so the destructor removes them
 * before it takes the rest down.
 */
#include "engine/render/GameWindow.h"

#include <algorithm>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"

namespace engine {

std::unique_ptr<GameWindow> GameWindow::Open(Engine& engine, const WindowSettings& settings, std::string* error) {
    // Owned from the start, so each early return runs the destructor, which undoes only the steps
    // that succeeded.
    std::unique_ptr<GameWindow> w(new GameWindow(engine));
    w->mSettings = settings;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        if (error) *error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // Set only after SDL has started, so the destructor's quit call matches a successful init.
    w->mVideoStarted = true;
    w->mWindow = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(1, settings.width), std::max(1, settings.height),
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->mWindow) {
        if (error) *error = std::string("cannot open the window: ") + SDL_GetError();
        return nullptr;
    }
    w->mRenderer = Renderer::CreateForWindow(w->mWindow, settings.softwareRenderer, error);
    if (!w->mRenderer) return nullptr;
    w->mEvents = std::make_unique<EventPump>(engine);
    // Needs both the renderer, to measure its output, and the event pump, which takes the scale.
    w->UpdatePointScale();
    w->UpdateDensity();
    w->mFrame.options = RenderOptions::FromSettings();

    GameWindow* self = w.get();
    w->mEvents->onToggleColliders = [self] {
        self->mFrame.options.drawPhysicsDebug = !self->mFrame.options.drawPhysicsDebug;
    };
    w->mPumpHook = engine.AddHook(
        FramePhase::FrameStart,
        [self] {
            // Events come first, so a resize handled here is followed at once by a fresh
            // measurement of the output.
            self->mEvents->PumpAll();
            self->UpdatePointScale();
            self->UpdateDensity();
        },
        EventPump::kHookOrder);
    w->mRenderHook = engine.AddHook(FramePhase::Render, [self] {
        self->mFrame.Render(*self->mRenderer);
        self->mRenderer->Present();
    });
    return w;
}

GameWindow::~GameWindow() {
    // The engine may be gone or replaced by now, so the hooks are removed only while ours is still
    // the current one.
    if (Engine* e = Engine::Current(); e == &mEngine) {
        if (mPumpHook) mEngine.RemoveHook(mPumpHook);
        if (mRenderHook) mEngine.RemoveHook(mRenderHook);
    }
    mEvents.reset();
    // The renderer draws into the window, so it goes before the window, and the video subsystem
    // goes last.
    mRenderer.reset();
    if (mWindow) SDL_DestroyWindow(mWindow);
    if (mVideoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

void GameWindow::UpdatePointScale() {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(mWindow, &ww, &wh);
    SDL_GetRendererOutputSize(mRenderer->Native(), &pw, &ph);
    // A 1280 point window with a 2560 pixel output gives a scale of 2. If a size is 0, the last
    // scale stays and nothing is divided by zero.
    if (ww > 0 && wh > 0 && pw > 0 && ph > 0) {
        mEvents->SetPointScale({float(pw) / float(ww), float(ph) / float(wh)});
        Screen::SetSize(pw, ph);
    }
}

void GameWindow::UpdateDensity() {
    // Asked again only when the window lands on another display.
    const int display = SDL_GetWindowDisplayIndex(mWindow);
    if (display == mDensityDisplay) return;
    mDensityDisplay = display;
    float dpi = 0.0f;
    std::optional<float> reported;
    if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0) reported = dpi;
    Screen::SetDisplayDpi(reported);
    // Read back from Screen instead of using the reported value, because the "screen.dpi" setting
    // can override it.
    const std::string use = Screen::Dpi() > 0.0f ? Log::Concat(Screen::Dpi(), " dpi") : std::string("unknown");
    if (reported) Log::Info("screen: display ", display, " reports ", *reported, " dpi; the game's density: ", use);
    else Log::Info("screen: display ", display, " reports no density; the game's density: ", use);
}

void GameWindow::RunFrame() {
    uint64_t freq = SDL_GetPerformanceFrequency();
    uint64_t start = SDL_GetPerformanceCounter();
    if (mLastCounter == 0) mLastCounter = start - freq / 60; // the first frame counts as one normal frame
    // Measured from start to start, so the time slept in the previous frame is part of this delta.
    double delta = double(start - mLastCounter) / double(freq);
    mLastCounter = start;
    mEngine.Tick(delta);
    if (mSettings.frameRateCap <= 0) return;
    double budget = 1.0 / double(mSettings.frameRateCap);
    double spent = double(SDL_GetPerformanceCounter() - start) / double(freq);
    // A cap of 60 allows 16.67 ms; after 5 ms of work the remaining 11.67 is cut to a sleep of 11
    // whole milliseconds.
    if (spent < budget) SDL_Delay(Uint32((budget - spent) * 1000.0));
}

void GameWindow::Run() {
    while (!mEngine.QuitRequested()) RunFrame();
}

} // namespace engine
