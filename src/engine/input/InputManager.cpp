/*
 * Merges the input sources into named buttons and axes once per frame. SDL events change the
 * keyboard and gamepad sources as they arrive; Sample, hooked to the start of the frame, then
 * collects all sources and works out the edges the getters return until the next sample. The touch
 * controls are sampled apart from the rest, so their filter can still blank the other sources
 * before the two snapshots merge. Sampling uses up the pending presses, so a second call in one
 * frame would lose edges.
 */
#include "engine/input/InputManager.h"

#include <SDL2/SDL_events.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

InputManager::InputManager(Engine& engine) : mEngine(engine) {
    std::vector<std::string> errors;
    if (!InputMapping::Load(InputMapping::kResourcePath, mMapping, errors)) {
        for (const auto& e : errors) Log::Error(e);
        Log::Warning("game input uses the built-in default mapping");
        mMapping = InputMapping::Default();
    }
    mHook = mEngine.AddHook(FramePhase::FrameStart, [this] { Sample(); });
}

// The hook's lambda holds this, so it must be gone before the object is.
InputManager::~InputManager() { mEngine.RemoveHook(mHook); }

InputManager& InputManager::I() {
    Engine& engine = Engine::I();
    if (auto* m = engine.GetService<InputManager>()) return *m;
    auto made = std::make_shared<InputManager>(engine);
    engine.SetService<InputManager>(made);
    return *made;
}

bool InputManager::HandleSdlEvent(const SDL_Event& event) {
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Keys released while another window has focus never reach us: let go of everything now.
        ReleaseAll();
        return false;
    }
    if (mKeyboard.HandleEvent(event)) return true;
    return mGamepad.HandleEvent(event);
}

void InputManager::Sample() {
    InputSnapshot snap;
    const int64_t frame = mEngine.GetTime().frameCount;
    mTouch.Sample(snap, mMapping, frame);
    // Keys, pads and scripts press the on-screen controls: what those cannot take now, they cannot either.
    InputSnapshot others;
    mKeyboard.Sample(others, mMapping, frame);
    mGamepad.Sample(others, mMapping, frame);
    mScript.Sample(others, mMapping, frame);
    mTouch.FilterOtherSources(others);
    for (const auto& [name, b] : others.buttons) snap.Hold(name, b.held, b.pressed);
    for (const auto& [name, v] : others.axes) snap.Axis(name, v);

    // Mapped buttons and those seen before get an empty sample when no source reported them.
    // Without it a button dropped by its source would keep its last held, down or up state.
    for (const ButtonBinding& b : mMapping.buttons) snap.buttons.try_emplace(b.name);
    for (auto& [name, state] : mButtons) snap.buttons.try_emplace(name);
    for (auto& [name, sample] : snap.buttons) {
        ButtonState& s = mButtons[name];
        const bool wasHeld = s.held;
        // Held before, then released and pressed again between two samples gives no edge, as both
        // samples read held.
        s.down = !wasHeld && (sample.held || sample.pressed);
        // A tap inside one frame reads down and up in the same frame.
        s.up = (wasHeld && !sample.held) || (s.down && !sample.held);
        s.held = sample.held;
    }
    for (const AxisBinding& a : mMapping.axes) snap.axes.try_emplace(a.name, 0.0f);
    mAxes = std::move(snap.axes);
}

float InputManager::GetAxis(const std::string& name) const {
    auto it = mAxes.find(name);
    if (it != mAxes.end()) return it->second;
    if (!mMapping.FindAxis(name)) WarnUnknown(name);
    return 0.0f;
}

bool InputManager::GetButton(const std::string& name) const {
    auto it = mButtons.find(name);
    if (it == mButtons.end()) {
        if (!mMapping.FindButton(name)) WarnUnknown(name);
        return false;
    }
    return it->second.held;
}

bool InputManager::GetButtonDown(const std::string& name) const {
    auto it = mButtons.find(name);
    if (it == mButtons.end()) {
        if (!mMapping.FindButton(name)) WarnUnknown(name);
        return false;
    }
    return it->second.down;
}

bool InputManager::GetButtonUp(const std::string& name) const {
    auto it = mButtons.find(name);
    if (it == mButtons.end()) {
        if (!mMapping.FindButton(name)) WarnUnknown(name);
        return false;
    }
    return it->second.up;
}

void InputManager::SetMapping(InputMapping mapping) {
    // The sources store physical codes, which may mean another button under the new mapping, so
    // they start from nothing held.
    mMapping = std::move(mapping);
    mKeyboard.ReleaseAll();
    mGamepad.ReleaseAll();
}

// The script is left out, so its held buttons and axes outlast a loss of focus.
void InputManager::ReleaseAll() {
    mKeyboard.ReleaseAll();
    mGamepad.ReleaseAll();
    mTouch.ReleaseAll();
}

void InputManager::WarnUnknown(const std::string& name) const {
    // insert reports true just the first time, so a wrong name polled each frame is logged once.
    if (mWarned.insert(name).second) Log::Warning("input: no axis or button is named '", name, "'");
}

} // namespace engine
