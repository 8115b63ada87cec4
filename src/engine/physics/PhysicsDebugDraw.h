#pragma once
// Outlines of every enabled collider in world space, as plain primitives for whoever draws them (the
// window and headless screenshots). Colours tell what a collider is: static green, dynamic orange,
// kinematic blue, triggers yellow whatever their body.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class PhysicsWorld;

struct DebugColor {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const DebugColor&) const = default;
};

struct DebugLine {
    glm::vec2 a{0.0f}, b{0.0f};
    DebugColor color;
};

struct DebugCircle {
    glm::vec2 centre{0.0f};
    float radius = 0.0f;
    DebugColor color;
};

// The outline of a segment swept by a radius (a capsule's two end centres).
struct DebugCapsule {
    glm::vec2 a{0.0f}, b{0.0f};
    float radius = 0.0f;
    DebugColor color;
};

struct PhysicsDebugShapes {
    std::vector<DebugLine> lines;
    std::vector<DebugCircle> circles;
    std::vector<DebugCapsule> capsules;
};

class PhysicsDebugDraw {
public:
    static constexpr DebugColor kStatic{80, 220, 90, 255};
    static constexpr DebugColor kDynamic{240, 150, 40, 255};
    static constexpr DebugColor kKinematic{80, 150, 240, 255};
    static constexpr DebugColor kTrigger{240, 220, 60, 255};

    // Every collider of the world, in creation order (boxes as four lines each).
    static PhysicsDebugShapes Collect(const PhysicsWorld& world);
    // The running engine's world; empty when there is none.
    static PhysicsDebugShapes Collect();
};

} // namespace engine
