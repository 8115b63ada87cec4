/*
 * Registers the capsule collider and builds its world capsule; the direction is among the compared
 * parameters, so changing it alone rebuilds the cached shape.
 */
#include "engine/physics/CapsuleCollider2D.h"

#include "engine/data/ComponentRegistry.h"

namespace engine {

KF_REGISTER_COMPONENT(CapsuleCollider2D)

Collider2D::ShapeParams CapsuleCollider2D::Params() const {
    return {3, {size.x, size.y, direction == CapsuleDirection2D::Vertical ? 0.0f : 1.0f, 0.0f}};
}

ConvexShape2D CapsuleCollider2D::BuildWorldShape(const Pose2D& pose) const {
    return ConvexShape2D::Capsule(pose.centre, size * pose.scale, direction, pose.angle);
}

} // namespace engine
