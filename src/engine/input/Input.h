#pragma once
// The game's input, read the same way everywhere: the running engine's InputManager behind static calls.
//   Input::GetAxis("Horizontal"); Input::GetButtonDown("ATK"); Input::GetButton("BLOCK");
// The desktop window pump calls Input::HandleSdlEvent for every event it takes.
#include <string>

union SDL_Event;

namespace engine {

class InputManager;
class ScriptedInput;
class TouchControls;

class Input {
public:
    static float GetAxis(const std::string& name);
    static bool GetButton(const std::string& name);
    static bool GetButtonDown(const std::string& name);
    static bool GetButtonUp(const std::string& name);
    // True when input used the event. Safe to call with no running engine (the event is dropped).
    static bool HandleSdlEvent(const SDL_Event& event);

    static TouchControls& Touch();
    static ScriptedInput& Script();
    static InputManager& Manager();
};

} // namespace engine
