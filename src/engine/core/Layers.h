#pragma once
// Layer names (0-31) and the layer collision matrix, both from data (physics settings). Owned by the
// running engine's process; Reset restores the defaults for tests.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace engine {

class Layers {
public:
    static constexpr int kCount = 32;

    // Index of a named layer, or -1.
    static int NameToLayer(const std::string& name);
    // Name of a layer index ("" when unnamed or out of range).
    static std::string LayerToName(int layer);
    static void SetName(int layer, const std::string& name);

    // Bit mask of the named layers (unknown names are skipped).
    static uint32_t GetMask(std::initializer_list<std::string> names);
    static uint32_t GetMask(const std::vector<std::string>& names);

    static bool ShouldCollide(int a, int b);
    static void SetCollision(int a, int b, bool collide);
    // Every layer's mask of layers it collides with.
    static uint32_t CollisionMask(int layer);

    // Unity-like defaults: "Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5;
    // every pair collides.
    static void Reset();
};

} // namespace engine
