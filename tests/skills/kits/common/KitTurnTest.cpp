// Turning kit objects in the x-y plane: any direction becomes the right vector, a left facing is a half turn
// about y that keeps up and flips depth, and the 2D angle reads the turn back.
#include "skills/kits/common/KitTurn.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/core/Transform.h"
#include "skills/kits/common/KitPropsTestEnv.h"

namespace {

using kitstest::KitPropsTest;

class KitTurnTest : public KitPropsTest {};

TEST_F(KitTurnTest, AnyDirectionBecomesTheRightVectorAndTheAngleReadsItBack) {
    struct Case {
        glm::vec3 direction; // normalised
        float angle;         // degrees
        glm::vec3 up;
        float depth; // z of the forward vector
    };
    const float h = 0.70710678f;
    const Case cases[] = {
        {{1, 0, 0}, 0.0f, {0, 1, 0}, 1.0f},
        {{-1, 0, 0}, 180.0f, {0, 1, 0}, -1.0f}, // a half turn about y: up kept, depth flipped
        {{0, 1, 0}, 90.0f, {-1, 0, 0}, 1.0f},
        {{h, -h, 0}, -45.0f, {h, h, 0}, 1.0f},
        {{-h, h, 0}, 135.0f, {-h, -h, 0}, 1.0f}, // any other leftward vector is a z turn
    };
    engine::GameObject* prop = Prop("Turned", 0.2f);
    for (const Case& c : cases) {
        engine::Transform& t = prop->GetTransform();
        t.SetEulerAngles(glm::vec3(10.0f, 20.0f, 30.0f)); // whatever it had before is replaced
        KitTurn::SetRight(t, c.direction);
        const glm::vec3 r = t.Right();
        const glm::vec3 u = t.Up();
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(r[k], c.direction[k], 1e-5f) << "right of " << c.angle;
            EXPECT_NEAR(u[k], c.up[k], 1e-5f) << "up of " << c.angle;
        }
        EXPECT_NEAR(t.Forward().z, c.depth, 1e-5f) << c.angle;
        // 180 and -180 are the same turn.
        const float a = glm::radians(KitTurn::Angle2D(t));
        EXPECT_NEAR(std::cos(a), std::cos(glm::radians(c.angle)), 1e-5f) << c.angle;
        EXPECT_NEAR(std::sin(a), std::sin(glm::radians(c.angle)), 1e-5f) << c.angle;
    }
}

} // namespace
