#pragma once
// What the keyboard and gamepad mean to the game: virtual axes (-1..1) and named buttons, read from
// assets/Settings/Input.json. Key names are SDL scancode names ("Left", "J", "Space"); gamepad names are SDL
// game-controller names ("a", "dpleft", "leftx", "righttrigger").
#include <string>
#include <vector>

#include "engine/data/Json.h"

namespace engine {

struct AxisBinding {
    std::string name;
    std::vector<int> negativeKeys, positiveKeys;       // SDL scancodes
    int gamepadAxis = -1;                              // SDL_GameControllerAxis, -1 for none
    bool invertGamepadAxis = false;
    std::vector<int> gamepadNegative, gamepadPositive; // SDL_GameControllerButton
    float deadZone = 0.25f;
};

struct ButtonBinding {
    std::string name;
    std::vector<int> keys;            // SDL scancodes
    std::vector<int> gamepadButtons;  // SDL_GameControllerButton
    std::vector<int> gamepadTriggers; // SDL_GameControllerAxis, pressed past the trigger threshold
};

class InputMapping {
public:
    static constexpr const char* kResourcePath = "Settings/Input";

    std::vector<AxisBinding> axes;
    std::vector<ButtonBinding> buttons;
    float triggerThreshold = 0.5f;

    // Reads a mapping; every problem is reported ("$.buttons[2].keys[0]: unknown key 'Jay'"). On any error the
    // result is not usable and `out` is left as it was.
    static bool Parse(const Json& json, InputMapping& out, std::vector<std::string>& errors);
    // Loads a resource ("Settings/Input"); errors name the file.
    static bool Load(const std::string& resourcePath, InputMapping& out, std::vector<std::string>& errors);
    // The game's default mapping, built in, for when the data file is missing or broken.
    static const InputMapping& Default();

    const AxisBinding* FindAxis(const std::string& name) const;
    const ButtonBinding* FindButton(const std::string& name) const;
    // The first key behind a button as people read it ("J", "Space"); "" when it has none.
    std::string KeyLabel(const std::string& buttonName) const;
};

} // namespace engine
