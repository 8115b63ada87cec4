#include "engine/render/EventPump.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

namespace engine {

EventPump::EventPump(Engine& engine) : mEngine(engine) {}

EventPump::~EventPump() = default;

void EventPump::PumpAll() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
}

glm::vec2 EventPump::ToScreen(int x, int y) const {
    return {float(x) * mPointScale.x, float(Screen::Height()) - float(y) * mPointScale.y};
}

void EventPump::Quit() {
    mEngine.RequestQuit();
    if (mQuitSent) return;
    mQuitSent = true;
    mEngine.SendApplicationQuit();
}

void EventPump::HandleWindow(const SDL_WindowEvent& w) {
    switch (w.event) {
    case SDL_WINDOWEVENT_CLOSE: Quit(); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: mEngine.SendApplicationFocus(true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: mEngine.SendApplicationFocus(false); break;
    case SDL_WINDOWEVENT_MINIMIZED:
        if (!mPaused) {
            mPaused = true;
            mEngine.SendApplicationPause(true);
        }
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        // Restoring from a maximised state also reports RESTORED; only a paused game resumes.
        if (mPaused) {
            mPaused = false;
            mEngine.SendApplicationPause(false);
        }
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        Screen::SetSize(int(float(w.data1) * mPointScale.x), int(float(w.data2) * mPointScale.y));
        break;
    default: break;
    }
}

void EventPump::Handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT: Quit(); break;
    case SDL_WINDOWEVENT: HandleWindow(e.window); break;
    default: break;
    }
    Input::HandleSdlEvent(e);
    if (onEvent) onEvent(e);
}

} // namespace engine
