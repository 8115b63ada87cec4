#pragma once
// Global look of the world layer: fog and the ambient colour. Maps set it when they load; the cut-scene
// camera turns fog off and on. Fog is drawn as a blend of each world shape's colour toward the fog colour by
// its distance from the camera (UI is never fogged).
#include <glm/glm.hpp>

namespace engine {

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

struct RenderSettings {
    bool fog = false;
    glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    FogMode fogMode = FogMode::Linear;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    float fogDensity = 0.01f;
    glm::vec4 ambientLight{0.2f, 0.2f, 0.2f, 1.0f};

    // How much of a shape's own colour survives at this distance: 1 clear, 0 all fog.
    float FogVisibility(float distance) const;
    // The colour after fog (alpha kept).
    glm::vec4 ApplyFog(const glm::vec4& color, float distance) const;

    // The settings of the running game; Reset restores the defaults above (tests, scene changes).
    static RenderSettings& Current();
    static void Reset();
};

} // namespace engine
