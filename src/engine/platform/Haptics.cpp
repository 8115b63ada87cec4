#include "engine/platform/Haptics.h"

#include <SDL2/SDL.h>

namespace engine {

void GamepadHaptics::Vibrate() {
    // Pads are opened by the input layer when they connect; only those already open are rumbled.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        if (pad) SDL_GameControllerRumble(pad, 0xC000, 0xC000, kPulseMilliseconds);
    }
}

} // namespace engine
