#pragma once
// Per-engine UI state: the canvases (CanvasRegistry), the event system and the frame hooks (the layout pass
// before rendering, the end of the frame's key presses). Made on first use for the running engine and dropped with it, so every test
// engine starts clean. The screen size comes from engine::Screen (the window, or the headless image).
#include <memory>

#include <glm/vec2.hpp>

#include "engine/ui/CanvasRegistry.h"

namespace engine {
class Engine;
}

namespace engine::ui {

class EventSystem;

class UIContext {
public:
    // The context of the running engine (created on first use). Throws std::logic_error without an engine.
    static UIContext& Current();

    explicit UIContext(Engine& engine);
    ~UIContext();
    UIContext(const UIContext&) = delete;
    UIContext& operator=(const UIContext&) = delete;

    // The output size in pixels (engine::Screen).
    static glm::vec2 ScreenSize();

    EventSystem& Events() { return *mEvents; }
    CanvasRegistry& Canvases() { return mCanvases; }

private:
    Engine* mEngine;
    CanvasRegistry mCanvases;
    std::unique_ptr<EventSystem> mEvents;
    int mLayoutHook = 0;
    int mFrameEndHook = 0;
};

} // namespace engine::ui
