/*
 * Forwards the game's input calls to the InputManager of the running engine and keeps no state of
 * its own.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"
#include "engine/input/InputManager.h"

namespace engine {

float Input::GetAxis(const std::string& name) { return InputManager::I().GetAxis(name); }
bool Input::GetButton(const std::string& name) { return InputManager::I().GetButton(name); }
bool Input::GetButtonDown(const std::string& name) { return InputManager::I().GetButtonDown(name); }
bool Input::GetButtonUp(const std::string& name) { return InputManager::I().GetButtonUp(name); }

bool Input::HandleSdlEvent(const SDL_Event& event) {
    // Tested before InputManager::I(), which starts from Engine::I() and needs an engine to find
    // or make the manager in.
    if (!Engine::Current()) return false;
    return InputManager::I().HandleSdlEvent(event);
}

TouchControls& Input::Touch() { return InputManager::I().Touch(); }
ScriptedInput& Input::Script() { return InputManager::I().Script(); }
InputManager& Input::Manager() { return InputManager::I(); }

} // namespace engine
