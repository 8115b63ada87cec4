#pragma once
// A beam shown in front of the owner and aimed at a bone of the opponent. Its origin is the owner's offset
// point (owner x + offset.x * facing x, owner y + offset.y, 0); every frame the beam drifts towards that point
// by at most DriftSpeed * frame time and is re-aimed from the point itself (not from where the beam is). The kits
// strike with the owner's direction at the moment of the strike, so a strike after the opponent crossed over
// is delivered the new way.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/RaycastHit2D.h"

namespace engine {
class BoxCollider2D;
class Transform;
} // namespace engine

class AimedBeam {
public:
    static constexpr float DriftSpeed = 0.1f; // world units per second
    static constexpr float ThinWidth = 0.1f;  // width of a thin swept cast
    static constexpr float MinSweep = 0.01f;

    // (owner x + offset.x * facingX, owner y + offset.y, 0).
    static glm::vec3 OwnerPoint(const glm::vec3& ownerPos, float facingX, const glm::vec3& offset);
    // The aim vector from `from` to the bone: (bone - from) in x and y, the bone's z; `object`'s right vector
    // becomes it normalised. Without a bone the aim stays as it was: `previous` is returned.
    static glm::vec3 AimAt(engine::Transform& object, const glm::vec3& from, const engine::Transform* bone,
                           const glm::vec3& previous);
    // At the spawn: placed at the point and aimed from there; returns the aim vector.
    static glm::vec3 Place(engine::Transform& beam, const glm::vec3& point, const engine::Transform* bone,
                           const glm::vec3& previous);
    // One frame: the drift towards the point and the re-aim from it; returns the aim vector.
    static glm::vec3 Follow(engine::Transform& beam, const glm::vec3& point, const engine::Transform* bone,
                            const glm::vec3& previous, float frameTime);
    // The thin swept cast of a box of size (sx, sy): from the box object's position, a box of width
    // w = min(sx, ThinWidth) and height sy at `angle` degrees, swept along `direction` over max(MinSweep, sx - w).
    static std::vector<engine::RaycastHit2D> ThinSweep(const engine::BoxCollider2D& box, float angle,
                                                       const glm::vec3& direction, uint32_t targetMask);
};
