/*
 * Registers the circle collider and builds its world circle, ignoring the pose's angle; radius 0.5
 * under scale (2, 3) gives 1.5.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/data/ComponentRegistry.h"

#include <algorithm>

namespace engine {

KF_REGISTER_COMPONENT(CircleCollider2D)

Collider2D::ShapeParams CircleCollider2D::Params() const { return {2, {radius, 0.0f, 0.0f, 0.0f}}; }

ConvexShape2D CircleCollider2D::BuildWorldShape(const Pose2D& pose) const {
    return ConvexShape2D::Circle(pose.centre, radius * std::max(pose.scale.x, pose.scale.y));
}

} // namespace engine
