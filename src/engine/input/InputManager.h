#pragma once
// The running engine's game input: the keyboard, gamepads, the touch controls and a test script merged into
// virtual axes and buttons. Edges are computed once per frame in FramePhase::FrameStart, so "went down",
// "is held" and "went up" are stable for the whole frame. Buttons merge by "any source"; an axis takes the
// value of largest magnitude. Keyboard axes are raw (-1, 0 or 1, no smoothing).
#include <map>
#include <set>
#include <string>

#include "engine/input/GamepadSource.h"
#include "engine/input/InputMapping.h"
#include "engine/input/KeyboardSource.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/TouchControls.h"

union SDL_Event;

namespace engine {

class Engine;

class InputManager {
public:
    // Loads the mapping from assets/Settings/Input.json (the built-in default when it is missing or broken).
    explicit InputManager(Engine& engine);
    ~InputManager();
    InputManager(const InputManager&) = delete;
    InputManager& operator=(const InputManager&) = delete;

    // The running engine's input, made on first use.
    static InputManager& I();

    // The window pump hands every SDL event here; true when input used it.
    bool HandleSdlEvent(const SDL_Event& event);
    // Samples every source and computes this frame's edges (the FrameStart hook).
    void Sample();

    float GetAxis(const std::string& name) const;
    bool GetButton(const std::string& name) const;
    bool GetButtonDown(const std::string& name) const;
    bool GetButtonUp(const std::string& name) const;

    void SetMapping(InputMapping mapping);
    const InputMapping& Mapping() const { return mMapping; }
    // Lets go of every source (focus lost); held buttons read "up" at the next sample.
    void ReleaseAll();

    KeyboardSource& Keyboard() { return mKeyboard; }
    GamepadSource& Gamepad() { return mGamepad; }
    TouchControls& Touch() { return mTouch; }
    ScriptedInput& Script() { return mScript; }

private:
    struct ButtonState {
        bool held = false;
        bool down = false;
        bool up = false;
    };
    void WarnUnknown(const std::string& name) const;

    Engine& mEngine;
    int mHook = 0;
    InputMapping mMapping;
    KeyboardSource mKeyboard;
    GamepadSource mGamepad;
    TouchControls mTouch;
    ScriptedInput mScript;
    std::map<std::string, ButtonState> mButtons;
    std::map<std::string, float> mAxes;
    mutable std::set<std::string> mWarned;
};

} // namespace engine
