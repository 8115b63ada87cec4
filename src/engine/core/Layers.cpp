/*
 * Holds the layer names and one 32-bit collision mask per layer in a single process-wide state,
 * filled with defaults on first use. Bit b of layer a's mask says whether the two collide, and
 * SetCollision writes both directions.
 */
#include "engine/core/Layers.h"

#include <mutex>

namespace engine {

namespace {
struct LayerState {
    std::array<std::string, Layers::kCount> names;
    std::array<uint32_t, Layers::kCount> collides;
    LayerState() { Defaults(); }
    void Defaults() {
        names = {};
        names[0] = "Default";
        names[1] = "TransparentFX";
        names[2] = "Ignore Raycast";
        names[4] = "Water";
        names[5] = "UI";
        collides.fill(0xFFFFFFFFu);
    }
};
LayerState& LayersSlot() {
    static LayerState s;
    return s;
}
bool Valid(int layer) { return layer >= 0 && layer < Layers::kCount; }
} // namespace

int Layers::NameToLayer(const std::string& name) {
    // Unnamed layers hold empty strings, so without this test "" would match the first of them,
    // layer 3 under the defaults.
    if (name.empty()) return -1;
    auto& n = LayersSlot().names;
    // When two layers share a name, the lower index wins.
    for (int i = 0; i < kCount; ++i)
        if (n[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) { return Valid(layer) ? LayersSlot().names[static_cast<size_t>(layer)] : std::string(); }

void Layers::SetName(int layer, const std::string& name) {
    if (Valid(layer)) LayersSlot().names[static_cast<size_t>(layer)] = name;
}

uint32_t Layers::GetMask(std::initializer_list<std::string> names) { return GetMask(std::vector<std::string>(names)); }

// With the default names, "Water" and "UI" give (1 << 4) | (1 << 5) = 48.
uint32_t Layers::GetMask(const std::vector<std::string>& names) {
    uint32_t mask = 0;
    for (auto& n : names) {
        int l = NameToLayer(n);
        if (l >= 0) mask |= 1u << l;
    }
    return mask;
}

bool Layers::ShouldCollide(int a, int b) {
    if (!Valid(a) || !Valid(b)) return false;
    return (LayersSlot().collides[static_cast<size_t>(a)] >> b) & 1u;
}

void Layers::SetCollision(int a, int b, bool collide) {
    if (!Valid(a) || !Valid(b)) return;
    auto& c = LayersSlot().collides;
    if (collide) {
        // Both masks change together, so ShouldCollide(a, b) and ShouldCollide(b, a) agree.
        c[static_cast<size_t>(a)] |= 1u << b;
        c[static_cast<size_t>(b)] |= 1u << a;
    } else {
        c[static_cast<size_t>(a)] &= ~(1u << b);
        c[static_cast<size_t>(b)] &= ~(1u << a);
    }
}

uint32_t Layers::CollisionMask(int layer) { return Valid(layer) ? LayersSlot().collides[static_cast<size_t>(layer)] : 0u; }

// Names set since the start are dropped too, not only the collision changes.
void Layers::Reset() { LayersSlot().Defaults(); }

} // namespace engine
