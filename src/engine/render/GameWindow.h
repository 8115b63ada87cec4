#pragma once
// The desktop window: an SDL window with its renderer, drawing the frame in the engine's render phase and
// pumping events at the start of each frame. Run() is the desktop loop: real frame times from the
// performance counter, vsync off, the frame rate capped by sleeping.
#include <memory>
#include <string>

#include <SDL2/SDL.h>

#include "engine/render/EventPump.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Renderer.h"

namespace engine {

class Engine;

struct WindowSettings {
    std::string title = "kfight";
    int width = 1280;
    int height = 720;
    bool softwareRenderer = false;
    int frameRateCap = 60; // 0: uncapped
};

class GameWindow {
public:
    static std::unique_ptr<GameWindow> Open(Engine& engine, const WindowSettings& settings = {},
                                            std::string* error = nullptr);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Ticks the engine until it is asked to quit.
    void Run();
    // One frame with the time since the previous one, then the sleep that keeps the cap.
    void RunFrame();

    Renderer& GetRenderer() { return *mRenderer; }
    FrameRenderer& Frame() { return mFrame; }
    EventPump& Events() { return *mEvents; }
    SDL_Window* Native() const { return mWindow; }

private:
    explicit GameWindow(Engine& engine) : mEngine(engine) {}
    void UpdatePointScale();
    // The display's density for Screen::Dpi (the "screen.dpi" setting still wins).
    void UpdateDensity();

    Engine& mEngine;
    WindowSettings mSettings;
    bool mVideoStarted = false;
    SDL_Window* mWindow = nullptr;
    std::unique_ptr<Renderer> mRenderer;
    std::unique_ptr<EventPump> mEvents;
    FrameRenderer mFrame;
    int mPumpHook = 0;
    int mRenderHook = 0;
    uint64_t mLastCounter = 0;
    int mDensityDisplay = -2; // the display last asked for its density; -2: none yet (SDL's failure is -1)
};

} // namespace engine
