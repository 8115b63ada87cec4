#pragma once
// Where the screen's density (dots per inch) comes from: the "screen.dpi" setting when it is given (0 there
// says "unknown" and also wins, for a display that reports nonsense), else what the window's display
// reports, else unknown (0). Displays report what their hardware claims; a report that no screen can have
// (not a number, zero, a few dots or tens of thousands per inch) counts as no report.
#include <optional>
#include <string>

#include "engine/data/Json.h"

namespace engine {

class ScreenDensity {
public:
    static constexpr float kUnknown = 0.0f;
    static constexpr float kLowestPlausible = 20.0f;
    static constexpr float kHighestPlausible = 2000.0f;

    // The density the game uses, from the setting's value (none when unset or malformed) and the display's
    // report (none when the display answers nothing).
    static float Choose(std::optional<float> setting, std::optional<float> display);

    // The "screen.dpi" setting's value: none when absent; a value that is not a number of dots per inch at
    // or above 0 is none too, with *error naming the setting.
    static std::optional<float> FromSetting(const Json* value, std::string* error = nullptr);
};

} // namespace engine
