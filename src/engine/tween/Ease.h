#pragma once
// Easing curves. Every curve maps 0 to 0 and 1 to 1; Back and Elastic overshoot in between.
// In JSON an ease is read by name ("OutBack") or by its stable integer, and written as the integer.
#include <string>

#include "engine/data/Json.h"

namespace engine {

enum class Ease {
    Unset = 0, // the tween's default (OutQuad)
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

class Easing {
public:
    static constexpr float kDefaultOvershoot = 1.70158f; // Back
    static constexpr float kDefaultAmplitude = 1.0f;     // Elastic
    static constexpr float kDefaultPeriod = 0.3f;        // Elastic (0.45 for InOut when left at 0)

    // t in [0, 1]; values outside are clamped. overshoot is Back's overshoot or Elastic's amplitude and
    // period is Elastic's period; a value of 0 or less picks the curve's default.
    static float Evaluate(Ease ease, float t, float overshoot = 0.0f, float period = 0.0f);

    // "OutBack" -> Ease::OutBack; false for an unknown name.
    static bool FromName(const std::string& name, Ease& out);
    static const char* Name(Ease ease);
};

void WriteJsonValue(Json& out, const Ease& ease);
bool ReadJsonValue(const Json& j, Ease& ease, JsonReader& r);

} // namespace engine
