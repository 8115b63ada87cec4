/*
 * Turns the JSON setting into an optional density and picks between it and the display's report.
 */
#include "engine/render/ScreenDensity.h"

#include <cmath>

namespace engine {

float ScreenDensity::Choose(std::optional<float> setting, std::optional<float> display) {
    // A setting that is present ends the choice: with 0 here and a display reporting 96, the
    // result is kUnknown, not 96.
    if (setting) return *setting > 0.0f ? *setting : kUnknown;
    if (display && std::isfinite(*display) && *display >= kLowestPlausible && *display <= kHighestPlausible)
        return *display;
    return kUnknown;
}

std::optional<float> ScreenDensity::FromSetting(const Json* value, std::string* error) {
    if (!value) return std::nullopt;
    if (value->is_number() && std::isfinite(value->get<double>()) && value->get<double>() >= 0.0)
        return static_cast<float>(value->get<double>());
    if (error) *error = "settings: screen.dpi: must be a number of dots per inch (0: unknown); the display's is used";
    return std::nullopt;
}

} // namespace engine
