/*
 * Builds a small scene with one collider of each shape and checks the outlines that the debug
 * drawing collects from it. Positions are expected in world space, and colours tell static,
 * dynamic, kinematic and trigger colliders apart. Collect is called again after a change, since
 * each result is a snapshot.
 */
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "engine/physics/PhysicsDebugDraw.h"

using namespace engine;
using namespace physics_test;

namespace {

class DebugDrawTest : public ::testing::Test {
protected:
    // Layer settings are static and outlive a test, so each one starts from a reset table.
    void SetUp() override { Layers::Reset(); }
    Engine engine;
};

// Accepts the line in either direction and allows a small rounding error, so the test does not
// depend on how a box is wound.
bool HasLine(const PhysicsDebugShapes& s, glm::vec2 a, glm::vec2 b) {
    for (const DebugLine& l : s.lines)
        if ((glm::length(l.a - a) < 1e-4f && glm::length(l.b - b) < 1e-4f) || (glm::length(l.a - b) < 1e-4f && glm::length(l.b - a) < 1e-4f))
            return true;
    return false;
}

TEST_F(DebugDrawTest, ListsEveryEnabledColliderOutlineInWorldSpace) {
    EXPECT_TRUE(PhysicsDebugDraw::Collect().lines.empty()); // no world yet

    StaticBox("Floor", {0.0f, -0.5f}, {4.0f, 1.0f});
    BoxCollider2D* hidden = StaticBox("Hidden", {9.0f, 9.0f}, {1.0f, 1.0f});
    hidden->SetEnabled(false);
    Rigidbody2D* fighter = CapsuleBody("Fighter", {1.0f, 2.0f}, {0.5f, 2.0f});
    // With the X scale of -1 below, the offset turns into -0.5, which puts the capsule at x = 1 -
    // 0.5 = 0.5.
    fighter->GetComponent<CapsuleCollider2D>()->offset = {0.5f, 0.0f};
    fighter->GetGameObject()->GetTransform().SetLocalScale({-1.0f, 1.0f, 1.0f}); // faces left: offset mirrored
    GameObject* sensor = At("Sensor", {-3.0f, 0.0f});
    auto* circle = sensor->AddComponent<CircleCollider2D>();
    circle->isTrigger = true;
    circle->radius = 0.75f;
    auto* kinematic = sensor->AddComponent<Rigidbody2D>();
    kinematic->SetBodyType(RigidbodyType2D::Kinematic);

    const PhysicsDebugShapes shapes = PhysicsDebugDraw::Collect();
    // Four lines are one box: the floor, spanning x -2 to 2 and y -1 to 0. The disabled box would
    // have made it eight.
    ASSERT_EQ(shapes.lines.size(), 4u);
    EXPECT_TRUE(HasLine(shapes, {-2.0f, -1.0f}, {2.0f, -1.0f}));
    EXPECT_TRUE(HasLine(shapes, {2.0f, -1.0f}, {2.0f, 0.0f}));
    EXPECT_TRUE(HasLine(shapes, {2.0f, 0.0f}, {-2.0f, 0.0f}));
    EXPECT_TRUE(HasLine(shapes, {-2.0f, 0.0f}, {-2.0f, -1.0f}));
    for (const DebugLine& l : shapes.lines) EXPECT_EQ(l.color, PhysicsDebugDraw::kStatic);

    ASSERT_EQ(shapes.capsules.size(), 1u);
    const DebugCapsule& cap = shapes.capsules[0];
    // A 0.5 by 2 capsule has radius 0.25, and its end centres lie 1 - 0.25 = 0.75 from the middle
    // at y = 2, giving 1.25 and 2.75.
    EXPECT_NEAR(cap.radius, 0.25f, 1e-6f);
    EXPECT_NEAR(cap.a.x, 0.5f, 1e-5f);
    EXPECT_NEAR(cap.b.x, 0.5f, 1e-5f);
    EXPECT_NEAR(std::min(cap.a.y, cap.b.y), 1.25f, 1e-5f);
    EXPECT_NEAR(std::max(cap.a.y, cap.b.y), 2.75f, 1e-5f);
    EXPECT_EQ(cap.color, PhysicsDebugDraw::kDynamic);

    ASSERT_EQ(shapes.circles.size(), 1u);
    EXPECT_EQ(shapes.circles[0].centre, glm::vec2(-3.0f, 0.0f));
    EXPECT_EQ(shapes.circles[0].radius, 0.75f);
    EXPECT_EQ(shapes.circles[0].color, PhysicsDebugDraw::kTrigger);
    circle->isTrigger = false;
    // Being a trigger takes precedence over the body type; once it is off, the same circle shows
    // its kinematic colour.
    EXPECT_EQ(PhysicsDebugDraw::Collect().circles[0].color, PhysicsDebugDraw::kKinematic);
}

} // namespace
