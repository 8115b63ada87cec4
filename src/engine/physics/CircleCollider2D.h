#pragma once
// A circle collider; a non-uniform scale keeps it round, sized by the larger axis.
#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
public:
    ShapeField<float> radius{0.5f};
    KF_FIELDS_DERIVED(CircleCollider2D, Collider2D, radius)

protected:
    ShapeParams Params() const override;
    ConvexShape2D BuildWorldShape(const Pose2D& pose) const override;
};

} // namespace engine
