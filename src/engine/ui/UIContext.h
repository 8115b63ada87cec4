#pragma once
// Per-engine UI state: the window size canvases scale to, the sprite size lookup the renderer installs, the
// event system, and the frame hooks (the layout pass before rendering, the end of the key frame state).
// Made on first use for the running engine and dropped with it, so every test engine starts clean.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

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

    // Window size in pixels; 1920x1080 until the window (or a test) says otherwise.
    glm::vec2 ScreenSize() const { return mScreenSize; }
    void SetScreenSize(float width, float height);

    // Native size in pixels of a sprite by name, for preserveAspect and native sizing; nullopt when unknown.
    using SpriteSizeLookup = std::function<std::optional<glm::vec2>(const std::string&)>;
    void SetSpriteSizeLookup(SpriteSizeLookup lookup) { mSpriteSizes = std::move(lookup); }
    std::optional<glm::vec2> SpriteSize(const std::string& sprite) const;

    EventSystem& Events() { return *mEvents; }

private:
    Engine* mEngine;
    glm::vec2 mScreenSize{1920.0f, 1080.0f};
    SpriteSizeLookup mSpriteSizes;
    std::unique_ptr<EventSystem> mEvents;
    int mLayoutHook = 0;
    int mFrameEndHook = 0;
};

} // namespace engine::ui
