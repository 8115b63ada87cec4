#pragma once
// A capsule collider: `size` is its full width and height; `direction` names the long axis (the short side
// is the diameter, so a vertical capsule wider than it is tall is a circle).
#include "engine/physics/Collider2D.h"

namespace engine {

class CapsuleCollider2D : public Collider2D {
public:
    ShapeField<glm::vec2> size{glm::vec2(0.5f, 1.0f)};
    ShapeField<CapsuleDirection2D> direction{CapsuleDirection2D::Vertical};
    KF_FIELDS_DERIVED(CapsuleCollider2D, Collider2D, size, direction)

protected:
    ShapeParams Params() const override;
    ConvexShape2D BuildWorldShape(const Pose2D& pose) const override;
};

} // namespace engine
