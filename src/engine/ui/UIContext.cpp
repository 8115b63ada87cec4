/*
 * Creates the UI state on demand and stores it as a service of the running engine, where later
 * calls find it. The constructor hooks layout and the end of event handling into the frame, and
 * the destructor takes both hooks out.
 */
#include "engine/ui/UIContext.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {

UIContext& UIContext::Current() {
    Engine& e = Engine::I();
    if (UIContext* c = e.GetService<UIContext>()) return *c;
    auto c = std::make_shared<UIContext>(e);
    e.SetService<UIContext>(c);
    return *c;
}

UIContext::UIContext(Engine& engine) : mEngine(&engine), mEvents(std::make_unique<EventSystem>()) {
    // Layout before the renderer's hooks (order 0 and up).
    CanvasRegistry* canvases = &mCanvases;
    mLayoutHook = engine.AddHook(FramePhase::Render, [canvases] { canvases->Layout(false); }, -100);
    EventSystem* events = mEvents.get();
    mFrameEndHook = engine.AddHook(FramePhase::FrameEnd, [events] { events->EndFrame(); });
}

UIContext::~UIContext() {
    // The hooks hold raw pointers to the canvases and the event system, so they must go before
    // those members are destroyed.
    mEngine->RemoveHook(mLayoutHook);
    mEngine->RemoveHook(mFrameEndHook);
}

glm::vec2 UIContext::ScreenSize() { return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}; }

} // namespace engine::ui
