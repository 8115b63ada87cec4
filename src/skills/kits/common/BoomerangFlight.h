#pragma once
// A thrown prop that flies out past the point where the opponent stood at the throw, or until it strikes,
// then back to the throw point. Both points are fixed at the throw; the turn and the arrival are tested with
// the owner's facing at each step (an owner that turned round meanwhile changes the tests, not the points),
// and only while the prop is not exactly on the point it heads for.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Transform;
}

class BoomerangFlight {
public:
    enum class Step { Out, TurnedBack, Back, Home };

    glm::vec3 mV2BackupPos{0.0f};  // the throw point
    glm::vec3 mV2TargetPos{0.0f};  // the opponent's position at the throw
    bool mCanReturnShield = false; // the prop flies back

    void Throw(const glm::vec3& throwPoint, const glm::vec3& opponentPos);
    // The prop turns back at once (a strike on the way out).
    void TurnBack() { mCanReturnShield = true; }
    // One physics step: out along `direction`, or back against it. TurnedBack: this step passed the turn
    // point; Home: this step reached the throw point.
    Step Advance(engine::Transform& prop, const glm::vec2& direction, float speed, float step, bool facingRight);
};
