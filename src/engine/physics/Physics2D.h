/*
 * Declares a stateless set of static queries in two families. Casts move a shape along a direction
 * and return RaycastHit2D values; overlaps test a shape in place and return Collider2D pointers.
 * Each shape has a single-result version and an All version that takes the same arguments and
 * returns a vector. Mask, ignored body and, for casts, distance come last and have defaults, so a
 * call that leaves them out searches all layers without a distance limit.
 */
#pragma once
// The game's way into 2D physics: casts and overlaps against a 32-bit layer mask in the running engine's
// world. Angles are degrees; directions need not be unit length. A cast reports a collider it already
// overlaps at its start at distance 0. All-hits results are sorted by distance, ties by creation order.
// Disabled colliders are never hit; triggers are. `ignoreBody` leaves out every collider of that body.
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/ConvexShape2D.h"
#include "engine/physics/RaycastHit2D.h"

namespace engine {

// Both types appear here only through pointers, so forward declarations are enough; code that
// reads members of a returned collider must include its full header.
class Collider2D;
class Rigidbody2D;

class Physics2D {
public:
    // All 32 bits are set, so the mask filters out no layer.
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    // The default cast length, a path without an end. Code that multiplies a direction by it must
    // take care, since infinity times a zero component is NaN.
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Arguments can be left out only from the right, so a mask needs a distance before it. A mask
    // in third place would convert to float and be taken as the distance; write Raycast(origin,
    // direction, kInfinity, mask).
    static RaycastHit2D Raycast(glm::vec2 origin, glm::vec2 direction, float distance = kInfinity,
                                uint32_t layerMask = kAllLayers, const Rigidbody2D* ignoreBody = nullptr);
    static std::vector<RaycastHit2D> RaycastAll(glm::vec2 origin, glm::vec2 direction, float distance = kInfinity,
                                                uint32_t layerMask = kAllLayers, const Rigidbody2D* ignoreBody = nullptr);

    // The angle stands before direction and is the box's own rotation, not the heading of the
    // cast.
    static RaycastHit2D BoxCast(glm::vec2 origin, glm::vec2 size, float angle, glm::vec2 direction,
                                float distance = kInfinity, uint32_t layerMask = kAllLayers,
                                const Rigidbody2D* ignoreBody = nullptr);
    static std::vector<RaycastHit2D> BoxCastAll(glm::vec2 origin, glm::vec2 size, float angle, glm::vec2 direction,
                                                float distance = kInfinity, uint32_t layerMask = kAllLayers,
                                                const Rigidbody2D* ignoreBody = nullptr);

    static RaycastHit2D CircleCast(glm::vec2 origin, float radius, glm::vec2 direction, float distance = kInfinity,
                                   uint32_t layerMask = kAllLayers, const Rigidbody2D* ignoreBody = nullptr);
    static std::vector<RaycastHit2D> CircleCastAll(glm::vec2 origin, float radius, glm::vec2 direction,
                                                   float distance = kInfinity, uint32_t layerMask = kAllLayers,
                                                   const Rigidbody2D* ignoreBody = nullptr);

    // Takes two directions: capsuleDirection picks the long axis before rotation, direction is the
    // path of the sweep.
    static RaycastHit2D CapsuleCast(glm::vec2 origin, glm::vec2 size, CapsuleDirection2D capsuleDirection, float angle,
                                    glm::vec2 direction, float distance = kInfinity, uint32_t layerMask = kAllLayers,
                                    const Rigidbody2D* ignoreBody = nullptr);
    static std::vector<RaycastHit2D> CapsuleCastAll(glm::vec2 origin, glm::vec2 size, CapsuleDirection2D capsuleDirection,
                                                    float angle, glm::vec2 direction, float distance = kInfinity,
                                                    uint32_t layerMask = kAllLayers, const Rigidbody2D* ignoreBody = nullptr);

    // Overlaps have no distance, so the mask comes straight after the arguments that describe the
    // shape.
    static Collider2D* OverlapPoint(glm::vec2 point, uint32_t layerMask = kAllLayers, const Rigidbody2D* ignoreBody = nullptr);
    static std::vector<Collider2D*> OverlapPointAll(glm::vec2 point, uint32_t layerMask = kAllLayers,
                                                    const Rigidbody2D* ignoreBody = nullptr);
    static Collider2D* OverlapBox(glm::vec2 point, glm::vec2 size, float angle, uint32_t layerMask = kAllLayers,
                                  const Rigidbody2D* ignoreBody = nullptr);
    static std::vector<Collider2D*> OverlapBoxAll(glm::vec2 point, glm::vec2 size, float angle,
                                                  uint32_t layerMask = kAllLayers, const Rigidbody2D* ignoreBody = nullptr);
    static Collider2D* OverlapCircle(glm::vec2 point, float radius, uint32_t layerMask = kAllLayers,
                                     const Rigidbody2D* ignoreBody = nullptr);
    static std::vector<Collider2D*> OverlapCircleAll(glm::vec2 point, float radius, uint32_t layerMask = kAllLayers,
                                                     const Rigidbody2D* ignoreBody = nullptr);
    // The angle has no default, so even an unrotated capsule must be given 0 before any mask.
    static Collider2D* OverlapCapsule(glm::vec2 point, glm::vec2 size, CapsuleDirection2D capsuleDirection, float angle,
                                      uint32_t layerMask = kAllLayers, const Rigidbody2D* ignoreBody = nullptr);
    static std::vector<Collider2D*> OverlapCapsuleAll(glm::vec2 point, glm::vec2 size, CapsuleDirection2D capsuleDirection,
                                                      float angle, uint32_t layerMask = kAllLayers,
                                                      const Rigidbody2D* ignoreBody = nullptr);

    static glm::vec2 Gravity();
    static void SetGravity(glm::vec2 gravity);
    static void SyncTransforms();
};

} // namespace engine
