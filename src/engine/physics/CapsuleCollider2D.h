#pragma once
// A capsule collider: `size` is its full width and height; `direction` names the long axis (the short side
// is the diameter, so a vertical capsule wider than it is tall is a circle).
#include "engine/physics/Collider2D.h"

namespace engine {

class CapsuleCollider2D : public Collider2D {
public:
    glm::vec2 size{0.5f, 1.0f};
    CapsuleDirection2D direction = CapsuleDirection2D::Vertical;
    KF_FIELDS_DERIVED(CapsuleCollider2D, Collider2D, size, direction)

    CapsuleCollider2D() { // size and direction, side by side
        const auto* from = reinterpret_cast<const unsigned char*>(&size);
        WatchShapeFields(from, static_cast<size_t>(reinterpret_cast<const unsigned char*>(&direction + 1) - from));
    }

protected:
    ShapeParams Params() const override;
    ConvexShape2D BuildWorldShape(const Pose2D& pose) const override;
};

} // namespace engine
