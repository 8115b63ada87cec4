/*
 * Holds the stateless geometry of an aimed beam: where it belongs, how it turns to a bone, how it
 * trails its owner and how its box is swept. Place serves the first frame and Follow the later
 * ones; both end in AimAt, and the caller keeps the returned aim to pass back as the previous one.
 */
#include "skills/kits/common/AimedBeam.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "skills/kits/common/KitTurn.h"

glm::vec3 AimedBeam::OwnerPoint(const glm::vec3& ownerPos, float facingX, const glm::vec3& offset) {
    return glm::vec3(ownerPos.x + offset.x * facingX, ownerPos.y + offset.y, 0.0f);
}

glm::vec3 AimedBeam::AimAt(engine::Transform& object, const glm::vec3& from, const engine::Transform* bone,
                           const glm::vec3& previous) {
    if (bone == nullptr) return previous;
    const glm::vec3 b = bone->Position();
    const glm::vec3 aim(b.x - from.x, b.y - from.y, b.z);
    // A bone right on the point gives no direction to normalise, so the object keeps its rotation,
    // though the tiny vector is still returned.
    if (glm::length(aim) > 1e-6f) KitTurn::SetRight(object, glm::normalize(aim));
    return aim;
}

glm::vec3 AimedBeam::Place(engine::Transform& beam, const glm::vec3& point, const engine::Transform* bone,
                           const glm::vec3& previous) {
    beam.SetPosition(point);
    return AimAt(beam, point, bone, previous);
}

glm::vec3 AimedBeam::Follow(engine::Transform& beam, const glm::vec3& point, const engine::Transform* bone,
                            const glm::vec3& previous, float frameTime) {
    const glm::vec3 at = beam.Position();
    const glm::vec3 gap = point - at;
    const float length = glm::length(gap);
    const float most = DriftSpeed * frameTime;
    // At a frame time of 0.02 s the step is at most 0.002 units: a gap of 0.5 closes to 0.498,
    // while one of 0.001 snaps to the point. The snap also covers a zero gap, which would
    // otherwise be a division by zero.
    beam.SetPosition(length <= most ? point : at + gap * (most / length));
    return AimAt(beam, point, bone, previous);
}

std::vector<engine::RaycastHit2D> AimedBeam::ThinSweep(const engine::BoxCollider2D& box, float angle,
                                                       const glm::vec3& direction, uint32_t targetMask) {
    const glm::vec2 size = box.size;
    const float w = std::min(size.x, ThinWidth);
    const glm::vec3 p = box.GetGameObject()->GetTransform().Position();
    // Width and sweep add up to the box's own width: for 3.0, a 0.1 wide box travels 2.9. A box of
    // 0.05 keeps its width and travels the 0.01 minimum.
    return engine::Physics2D::BoxCastAll(glm::vec2(p.x, p.y), glm::vec2(w, size.y), angle,
                                         glm::vec2(direction.x, direction.y), std::max(MinSweep, size.x - w),
                                         targetMask);
}
