/*
 * Holds the one shared set of render settings and computes fog from distance. FogVisibility gives
 * the share of a shape's own colour that is left, and ApplyFog blends by it.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

namespace engine {

RenderSettings& RenderSettings::Current() {
    static RenderSettings settings;
    return settings;
}

void RenderSettings::Reset() { Current() = RenderSettings{}; }

float RenderSettings::FogVisibility(float distance) const {
    if (!fog) return 1.0f;
    distance = std::max(distance, 0.0f);
    switch (fogMode) {
    case FogMode::Linear: {
        float span = fogEndDistance - fogStartDistance;
        // Start and end coincide, so the division is avoided and fog becomes a hard step at that
        // distance.
        if (std::abs(span) < 1e-6f) return distance < fogEndDistance ? 1.0f : 0.0f;
        // With start 0 and end 300, distance 75 gives 225 / 300 = 0.75.
        return std::clamp((fogEndDistance - distance) / span, 0.0f, 1.0f);
    }
    case FogMode::Exponential: return std::clamp(std::exp(-fogDensity * distance), 0.0f, 1.0f);
    case FogMode::ExponentialSquared: {
        // Squaring keeps near shapes clearer: at density 0.01 and distance 50 this gives about
        // 0.78, against 0.61 for Exponential.
        float d = fogDensity * distance;
        return std::clamp(std::exp(-d * d), 0.0f, 1.0f);
    }
    }
    return 1.0f;
}

glm::vec4 RenderSettings::ApplyFog(const glm::vec4& color, float distance) const {
    float v = FogVisibility(distance);
    if (v >= 1.0f) return color;
    return {glm::mix(glm::vec3(fogColor), glm::vec3(color), v), color.a};
}

} // namespace engine
