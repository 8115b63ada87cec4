/*
 * Registers the box collider and builds its world box, with each side scaled before the box is
 * turned.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/data/ComponentRegistry.h"

namespace engine {

KF_REGISTER_COMPONENT(BoxCollider2D)

Collider2D::ShapeParams BoxCollider2D::Params() const { return {1, {size.x, size.y, 0.0f, 0.0f}}; }

ConvexShape2D BoxCollider2D::BuildWorldShape(const Pose2D& pose) const {
    return ConvexShape2D::Box(pose.centre, size * pose.scale, pose.angle);
}

} // namespace engine
