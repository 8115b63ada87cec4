#pragma once
// A box collider: `size` in the object's units around `offset`, turned with the object.
#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    ShapeField<glm::vec2> size{glm::vec2(1.0f, 1.0f)};
    KF_FIELDS_DERIVED(BoxCollider2D, Collider2D, size)

protected:
    ShapeParams Params() const override;
    ConvexShape2D BuildWorldShape(const Pose2D& pose) const override;
};

} // namespace engine
