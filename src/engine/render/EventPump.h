#pragma once
// Turns SDL events into engine events once per frame: closing the window asks the engine to quit (and sends
// the quit to every component once), focus changes send focus, minimising pauses and restoring resumes.
// Keyboard and gamepad events go to the game input (which also opens gamepads as they connect). The UI gets
// the mouse and touches as pointers (window points to screen points, y up), keys (Escape is back, Return
// submits; a gamepad's B and A/Start press them too) and typed text.
#include <functional>

#include <SDL2/SDL.h>
#include <glm/glm.hpp>

namespace engine {

class Engine;

class EventPump {
public:
    // Runs before the other frame-start hooks, so input sampled this frame sees this frame's events.
    static constexpr int kHookOrder = -1000;

    explicit EventPump(Engine& engine);
    ~EventPump();
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    // Handles every pending SDL event.
    void PumpAll();
    void Handle(const SDL_Event& event);

    // Window points to drawable pixels (differs on high-density displays).
    void SetPointScale(glm::vec2 scale) { mPointScale = scale; }
    // A window point as a screen point: pixels, origin bottom-left, y up.
    glm::vec2 ToScreen(int x, int y) const;

    bool Paused() const { return mPaused; }
    bool QuitSent() const { return mQuitSent; }

    // F3 pressed (not a key repeat): the window flips its collider outlines with it.
    static constexpr SDL_Keycode kToggleCollidersKey = SDLK_F3;
    std::function<void()> onToggleColliders;

    // Extra listener for every event (tools, tests).
    std::function<void(const SDL_Event&)> onEvent;

private:
    void HandleWindow(const SDL_WindowEvent& w);
    void HandleUi(const SDL_Event& e);
    void Quit();

    Engine& mEngine;
    glm::vec2 mPointScale{1.0f, 1.0f};
    bool mPaused = false;
    bool mQuitSent = false;
    glm::vec2 mMouse{0.0f, 0.0f}; // last mouse position, screen points
};

} // namespace engine
