/*
 * Gives each query a short body: build a ConvexShape2D from the caller's arguments, pack mask and
 * ignored body into a QueryFilter2D, and pass both to the PhysicsWorld that Get() returns. Casts
 * go to CastFirst or CastAll, overlaps to OverlapFirst or OverlapAll, so the single and the All
 * version of a query differ only in the world method they call. No state is kept here; the results
 * are handed back just as the world returns them.
 */
#include "engine/physics/Physics2D.h"

#include <glm/gtc/constants.hpp>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// ConvexShape2D takes radians while callers give degrees, so each angle passes through here
// exactly once: 90 becomes 90 * pi / 180, about 1.571. Converting a second time would give about
// 0.027 and leave the shape almost unrotated.
float Radians(float degrees) { return degrees * glm::pi<float>() / 180.0f; }
// The braces fill QueryFilter2D by position, mask first and then the body, so this line depends on
// the order that type expects.
QueryFilter2D Filter(uint32_t mask, const Rigidbody2D* ignore) { return {mask, ignore}; }
} // namespace

// A ray is a cast of a bare point, which ConvexShape2D::Cast hands to the exact RayCast and not to
// the stepped Sweep. The direction is passed on as given; nothing here scales it to unit length.
RaycastHit2D Physics2D::Raycast(glm::vec2 origin, glm::vec2 direction, float distance, uint32_t layerMask,
                                const Rigidbody2D* ignoreBody) {
    return PhysicsWorld::Get().CastFirst(ConvexShape2D::Point(origin), direction, distance, Filter(layerMask, ignoreBody));
}

// Must build the same point and filter as Raycast, or the two would disagree about what the ray
// can hit.
std::vector<RaycastHit2D> Physics2D::RaycastAll(glm::vec2 origin, glm::vec2 direction, float distance, uint32_t layerMask,
                                                const Rigidbody2D* ignoreBody) {
    return PhysicsWorld::Get().CastAll(ConvexShape2D::Point(origin), direction, distance, Filter(layerMask, ignoreBody));
}

// The origin is the box's centre at the start of the cast. The angle turns the box only; the path
// follows direction, so a box at 45 degrees can still move straight along x.
RaycastHit2D Physics2D::BoxCast(glm::vec2 origin, glm::vec2 size, float angle, glm::vec2 direction, float distance,
                                uint32_t layerMask, const Rigidbody2D* ignoreBody) {
    return PhysicsWorld::Get().CastFirst(ConvexShape2D::Box(origin, size, Radians(angle)), direction, distance,
                                         Filter(layerMask, ignoreBody));
}

std::vector<RaycastHit2D> Physics2D::BoxCastAll(glm::vec2 origin, glm::vec2 size, float angle, glm::vec2 direction,
                                                float distance, uint32_t layerMask, const Rigidbody2D* ignoreBody) {
    return PhysicsWorld::Get().CastAll(ConvexShape2D::Box(origin, size, Radians(angle)), direction, distance,
                                       Filter(layerMask, ignoreBody));
}

// A circle looks the same at any rotation, so there is no angle to convert.
RaycastHit2D Physics2D::CircleCast(glm::vec2 origin, float radius, glm::vec2 direction, float distance, uint32_t layerMask,
                                   const Rigidbody2D* ignoreBody) {
    return PhysicsWorld::Get().CastFirst(ConvexShape2D::Circle(origin, radius), direction, distance,
                                         Filter(layerMask, ignoreBody));
}

std::vector<RaycastHit2D> Physics2D::CircleCastAll(glm::vec2 origin, float radius, glm::vec2 direction, float distance,
                                                   uint32_t layerMask, const Rigidbody2D* ignoreBody) {
    return PhysicsWorld::Get().CastAll(ConvexShape2D::Circle(origin, radius), direction, distance,
                                       Filter(layerMask, ignoreBody));
}

// capsuleDirection shapes the capsule and direction moves it. The long axis is chosen before the
// rotation, so a Vertical capsule with angle 90 starts out lying along x.
RaycastHit2D Physics2D::CapsuleCast(glm::vec2 origin, glm::vec2 size, CapsuleDirection2D capsuleDirection, float angle,
                                    glm::vec2 direction, float distance, uint32_t layerMask, const Rigidbody2D* ignoreBody) {
    return PhysicsWorld::Get().CastFirst(ConvexShape2D::Capsule(origin, size, capsuleDirection, Radians(angle)), direction,
                                         distance, Filter(layerMask, ignoreBody));
}

std::vector<RaycastHit2D> Physics2D::CapsuleCastAll(glm::vec2 origin, glm::vec2 size, CapsuleDirection2D capsuleDirection,
                                                    float angle, glm::vec2 direction, float distance, uint32_t layerMask,
                                                    const Rigidbody2D* ignoreBody) {
    return PhysicsWorld::Get().CastAll(ConvexShape2D::Capsule(origin, size, capsuleDirection, Radians(angle)), direction,
                                       distance, Filter(layerMask, ignoreBody));
}

// The point has no extent of its own, so this asks which collider covers or touches that exact
// spot.
Collider2D* Physics2D::OverlapPoint(glm::vec2 point, uint32_t layerMask, const Rigidbody2D* ignoreBody) {
    return PhysicsWorld::Get().OverlapFirst(ConvexShape2D::Point(point), Filter(layerMask, ignoreBody));
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(glm::vec2 point, uint32_t layerMask, const Rigidbody2D* ignoreBody) {
    return PhysicsWorld::Get().OverlapAll(ConvexShape2D::Point(point), Filter(layerMask, ignoreBody));
}

// Overlaps take no direction or distance: the shape is tested where it stands, centred on point.
Collider2D* Physics2D::OverlapBox(glm::vec2 point, glm::vec2 size, float angle, uint32_t layerMask,
                                  const Rigidbody2D* ignoreBody) {
    return PhysicsWorld::Get().OverlapFirst(ConvexShape2D::Box(point, size, Radians(angle)), Filter(layerMask, ignoreBody));
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(glm::vec2 point, glm::vec2 size, float angle, uint32_t layerMask,
                                                  const Rigidbody2D* ignoreBody) {
    return PhysicsWorld::Get().OverlapAll(ConvexShape2D::Box(point, size, Radians(angle)), Filter(layerMask, ignoreBody));
}

Collider2D* Physics2D::OverlapCircle(glm::vec2 point, float radius, uint32_t layerMask, const Rigidbody2D* ignoreBody) {
    return PhysicsWorld::Get().OverlapFirst(ConvexShape2D::Circle(point, radius), Filter(layerMask, ignoreBody));
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(glm::vec2 point, float radius, uint32_t layerMask,
                                                     const Rigidbody2D* ignoreBody) {
    return PhysicsWorld::Get().OverlapAll(ConvexShape2D::Circle(point, radius), Filter(layerMask, ignoreBody));
}

// With size (1, 2), Vertical and angle 90, the tested capsule covers 2 units along x and 1 along
// y.
Collider2D* Physics2D::OverlapCapsule(glm::vec2 point, glm::vec2 size, CapsuleDirection2D capsuleDirection, float angle,
                                      uint32_t layerMask, const Rigidbody2D* ignoreBody) {
    return PhysicsWorld::Get().OverlapFirst(ConvexShape2D::Capsule(point, size, capsuleDirection, Radians(angle)),
                                            Filter(layerMask, ignoreBody));
}

std::vector<Collider2D*> Physics2D::OverlapCapsuleAll(glm::vec2 point, glm::vec2 size, CapsuleDirection2D capsuleDirection,
                                                      float angle, uint32_t layerMask, const Rigidbody2D* ignoreBody) {
    return PhysicsWorld::Get().OverlapAll(ConvexShape2D::Capsule(point, size, capsuleDirection, Radians(angle)),
                                          Filter(layerMask, ignoreBody));
}

// Gravity is held by the world and not by this class, so a value set through SetGravity applies to
// everything that uses the same world.
glm::vec2 Physics2D::Gravity() { return PhysicsWorld::Get().Gravity(); }
void Physics2D::SetGravity(glm::vec2 gravity) { PhysicsWorld::Get().SetGravity(gravity); }
void Physics2D::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }

} // namespace engine
