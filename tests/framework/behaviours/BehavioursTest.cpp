/*
 * Checks the small motion components by running whole frames and comparing rotations or positions
 * with hand-calculated values. A frame lasts a sixtieth of a second, so 60 of them stand for one
 * second and speeds can be read as degrees. Rotations are compared by the angle between them, not
 * by their components.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Time.h"
#include "engine/render/ShapeRenderer.h"
#include "framework/FrameworkTestEnv.h"
#include "framework/behaviours/AutoRotate.h"
#include "framework/behaviours/ModelRotate.h"
#include "framework/behaviours/Show.h"
#include "framework/behaviours/Teleport.h"

using engine::GameObject;

namespace {

class BehavioursTest : public kftest::FrameworkTest {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Tick();
    }
};

// The angle between two rotations, in degrees.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped. The cap at 1 keeps rounding from pushing acos out of its domain into NaN. A dot of
    // 0.9962 gives 2 * 5 = 10 degrees.
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))))));
}

TEST_F(BehavioursTest, ModelRotateRestartsFacingBackOnEveryEnable) {
    GameObject* go = GameObject::Create("Model");
    auto* rotate = go->AddComponent<KFramework::ModelRotate>();
    const glm::quat facing = glm::quat(glm::radians(glm::vec3(0, 180, 0)));
    EXPECT_LT(AngleBetween(go->GetTransform().Rotation(), facing), 0.01f);
    Frames(60); // one second at 10 degrees per second
    EXPECT_NEAR(AngleBetween(go->GetTransform().Rotation(), facing), 10.0f, 0.05f);

    rotate->SetEnabled(false);
    // Enabling again discards the 10 degrees turned so far: after 30 more frames the angle is 5,
    // not 15.
    rotate->SetEnabled(true);
    EXPECT_LT(AngleBetween(go->GetTransform().Rotation(), facing), 0.01f);
    Frames(30);
    EXPECT_NEAR(AngleBetween(go->GetTransform().Rotation(), facing), 5.0f, 0.05f);
}

TEST_F(BehavioursTest, AutoRotateKeepsTurningWhilePausedButShowStops) {
    auto* wheel = GameObject::Create("Wheel")->AddComponent<KFramework::AutoRotate>();
    wheel->Speed = 90.0f;
    auto* model = GameObject::Create("Showcase")->AddComponent<KFramework::Show>();
    // With the time scale at 0 the wheel still makes its 90 degrees in 60 frames, so it runs on
    // unscaled time, while Show does not move.
    engine::Time::SetTimeScale(0);
    Frames(60);
    EXPECT_NEAR(AngleBetween(wheel->GetTransform().Rotation(), glm::quat(1, 0, 0, 0)), 90.0f, 0.1f);
    // Clockwise: Direction -1 about the forward axis.
    EXPECT_LT((wheel->GetTransform().Rotation() * glm::vec3(1, 0, 0)).y, -0.99f);
    EXPECT_LT(AngleBetween(model->GetTransform().Rotation(), glm::quat(1, 0, 0, 0)), 0.001f);
    engine::Time::SetTimeScale(1);
    Frames(60);
    // Only the second after the pause counts, at 50 degrees per second.
    EXPECT_NEAR(AngleBetween(model->GetTransform().Rotation(), glm::quat(1, 0, 0, 0)), 50.0f, 0.1f);
}

TEST_F(BehavioursTest, TeleportJumpsAndReturnsHomeWhenEnabled) {
    GameObject* go = GameObject::Create("Blinker");
    go->GetTransform().SetPosition({1, 2, 0});
    auto* shown = GameObject::Create("Body", go)->AddComponent<engine::ShapeRenderer>();
    auto* hidden = GameObject::Create("Ghost", go)->AddComponent<engine::ShapeRenderer>();
    hidden->SetEnabled(false);
    auto* teleport = go->AddComponent<KFramework::Teleport>();
    teleport->Range = {3, 0, 0};
    // Home is taken when the component is added, so the position has to be set before that.
    EXPECT_EQ(teleport->startPos, glm::vec3(1, 2, 0));

    teleport->CustomTeleport();
    teleport->CustomTeleport();
    // Jumps add up from the present position: 1 + 3 + 3 = 7.
    EXPECT_EQ(go->GetTransform().Position(), glm::vec3(7, 2, 0));
    EXPECT_TRUE(shown->Enabled());
    EXPECT_FALSE(hidden->Enabled()) << "a renderer that was off stays off";

    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(go->GetTransform().Position(), glm::vec3(1, 2, 0));
}

} // namespace
