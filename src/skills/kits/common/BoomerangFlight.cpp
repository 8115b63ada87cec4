/*
 * Moves a prop along a straight line and decides by comparing x positions when it has passed its
 * turn point and when it is home. Throw fixes both points and selects the outward leg; each
 * Advance then moves first and tests the new position, so a step may overshoot a point and is not
 * snapped back to it.
 */
#include "skills/kits/common/BoomerangFlight.h"

#include <glm/geometric.hpp>

#include "engine/core/Transform.h"

namespace {
// PROVISIONAL until the skill object's own sign lands.
int ReturnSign(bool isFaceRight, float targetX, float currentX, float distance) {
    if (distance <= 0.0f) return 1;
    // Equal x gives 1 facing right and -1 facing left, which is "not yet past" on the way out but
    // "arrived" on the way home. Facing right with the target at x 5, a prop at 5.2 gives -1 and
    // turns back.
    if (isFaceRight) return currentX > targetX ? -1 : 1;
    return currentX >= targetX ? -1 : 1;
}
} // namespace

void BoomerangFlight::Throw(const glm::vec3& throwPoint, const glm::vec3& opponentPos) {
    mV2BackupPos = throwPoint;
    mV2TargetPos = opponentPos;
    mCanReturnShield = false;
}

BoomerangFlight::Step BoomerangFlight::Advance(engine::Transform& prop, const glm::vec2& direction, float speed,
                                               float step, bool facingRight) {
    const glm::vec3 move = glm::vec3(direction.x, direction.y, 0.0f) * speed * step;
    if (!mCanReturnShield) {
        prop.Translate(move);
        const glm::vec3 p = prop.Position();
        const float d = glm::distance(glm::vec2(p), glm::vec2(mV2TargetPos));
        const int sign = ReturnSign(facingRight, mV2TargetPos.x, p.x, d);
        // Past the turn point in the facing direction (strictly).
        if (d > 0.0f && sign == (facingRight ? -1 : 1)) {
            mCanReturnShield = true;
            return Step::TurnedBack;
        }
        return Step::Out;
    }
    // The same move reversed, not a course aimed at the throw point.
    prop.Translate(-move);
    const glm::vec3 p = prop.Position();
    const float d = glm::distance(glm::vec2(p), glm::vec2(mV2BackupPos));
    const int sign = ReturnSign(facingRight, mV2BackupPos.x, p.x, d);
    // At or behind the throw point.
    if (d > 0.0f && sign == (facingRight ? 1 : -1)) return Step::Home;
    return Step::Back;
}
