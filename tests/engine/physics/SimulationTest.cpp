/*
 * Builds small scenes of bodies and colliders, runs the engine a counted number of fixed steps,
 * then compares positions, velocities and query hits with values worked out by hand. Tests with a
 * table of cases share one engine across the cases, so each case destroys what it created before
 * the next begins. Scene changes go in through transforms, plain fields and setters, and results
 * are read back through the body, its transform and Physics2D queries, so the three views must
 * agree.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PhysicsTestScene.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace physics_test;

namespace {

// Length in seconds of the fixed step that the expected values assume: 50 steps are one second. If
// the engine stepped at another length, the closed-form drops and speeds below would no longer
// match.
constexpr float kDt = 0.02f;

// The engine is a member, so it is built before SetUp runs and a new one exists for each test.
// Layer names and the collision matrix are reset here because they are reached statically and not
// through the engine.
class SimulationTest : public ::testing::Test {
protected:
    void SetUp() override { Layers::Reset(); }
    Engine engine;
};

// Walks its object: either by velocity each step or by moving the transform directly.
class Walker : public Component {
public:
    // Read at each fixed update, so a test may set it after AddComponent and before the next step.
    bool byTransform = false;
    float speed = 4.0f;

protected:
    void FixedUpdate() override {
        if (byTransform) {
            // 4 m/s moves it 0.08 m a step without touching the body's velocity, so the simulation
            // has to pick the move up from the transform.
            GetTransform().Translate({speed * kDt, 0.0f, 0.0f});
        } else if (auto* body = GetComponent<Rigidbody2D>()) {
            // Keeps the vertical speed as it is, so that walking does not cancel gravity or the
            // floor's support.
            body->SetVelocity({speed, body->Velocity().y});
        }
    }
};

// Reads the transform, not the body, so the checks also prove that the simulation writes its
// result back to the object.
float Y(const Rigidbody2D* body) { return body->GetGameObject()->GetTransform().Position().y; }
float X(const Rigidbody2D* body) { return body->GetGameObject()->GetTransform().Position().x; }

// Runs the same walk twice, by velocity and by transform. Contact with the wall is at x 2.75: its
// face at 3 less the capsule's radius of 0.25.
TEST_F(SimulationTest, CapsuleRestsOnTheFloorAndAWallStopsIt) {
    struct Case {
        const char* name;
        bool byTransform;
        float maxOvershoot; // how far past contact the body may end up
    };
    const Case cases[] = {{"Velocity", false, 0.01f}, {"Transform", true, 0.02f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCollider2D* floor = StaticBox("Floor", {0.0f, -0.5f}, {40.0f, 1.0f});    // top at y 0
        BoxCollider2D* wall = StaticBox("Wall", {3.5f, 2.0f}, {1.0f, 4.0f});        // left face at x 3
        Rigidbody2D* body = CapsuleBody("Fighter", {0.0f, 2.0f}, {0.5f, 2.0f}, 70.0f); // radius 0.25, half height 1

        // The capsule's bottom starts 1 m above the floor and needs about 0.45 s to land; 2 s
        // leaves time to settle.
        Steps(engine, 100);
        EXPECT_NEAR(Y(body), 1.0f, 0.02f);
        EXPECT_NEAR(body->Velocity().y, 0.0f, 0.05f);
        // The ground probe a fighter runs: a box cast of its capsule's size, 0.05 down.
        auto* capsule = body->GetComponent<CapsuleCollider2D>();
        // The cast starts inside the body's own capsule. The body is passed as the last argument,
        // and the hit must be the floor, not that capsule.
        const RaycastHit2D ground = Physics2D::BoxCast(capsule->Bounds().Center(), capsule->size, 0.0f, {0.0f, -1.0f}, 0.05f,
                                                       Physics2D::kAllLayers, body);
        EXPECT_EQ(ground.collider.Get(), floor);

        auto* walker = body->GetGameObject()->AddComponent<Walker>();
        walker->byTransform = c.byTransform;
        Steps(engine, 150); // 3 s at 4 m/s would carry it 12 m
        EXPECT_GT(X(body), 2.75f - 0.02f);
        EXPECT_LT(X(body), 2.75f + c.maxOvershoot);
        EXPECT_NEAR(Y(body), 1.0f, 0.03f);
        // Widened by 0.1, the capsule reaches 0.3 to each side, so at x 2.75 it extends to 3.05,
        // past the wall's face. The check asks just for some hit, from the wall or the floor.
        EXPECT_EQ(Physics2D::CapsuleCast(capsule->Bounds().Center(), capsule->size + glm::vec2(0.1f, 0.0f),
                                         CapsuleDirection2D::Vertical, 0.0f, {0.0f, -1.0f}, 0.05f, 1u << 0, body)
                      .collider.Get() != nullptr,
                  true);

        walker->SetEnabled(false);
        // The next case builds the same scene in the same places, so leftovers would overlap it.
        engine.DestroyImmediate(floor->GetGameObject());
        engine.DestroyImmediate(wall->GetGameObject());
        engine.DestroyImmediate(body->GetGameObject());
    }
}

TEST_F(SimulationTest, SwitchingToStaticAndBackKeepsThePosition) {
    StaticBox("Floor", {0.0f, -0.5f}, {40.0f, 1.0f});
    Rigidbody2D* body = CapsuleBody("Body", {0.0f, 10.0f}, {0.5f, 1.0f});
    Steps(engine, 20);
    // After 20 steps the body has dropped about 0.82 m and moves at about 3.9 m/s, so a switch
    // that lost the position or kept the speed would show.
    const glm::vec3 before = body->GetGameObject()->GetTransform().Position();
    ASSERT_LT(before.y, 10.0f);

    body->SetBodyType(RigidbodyType2D::Static);
    EXPECT_EQ(body->Velocity(), glm::vec2(0.0f));
    Steps(engine, 30);
    // Compared exactly, without a tolerance: a static body must not drift at all.
    EXPECT_EQ(body->GetGameObject()->GetTransform().Position(), before);
    EXPECT_EQ(body->Position(), glm::vec2(before));

    body->SetBodyType(RigidbodyType2D::Dynamic);
    EXPECT_EQ(body->GetGameObject()->GetTransform().Position(), before);
    EXPECT_EQ(body->Position(), glm::vec2(before));
    Steps(engine, 1);
    EXPECT_LT(Y(body), before.y); // falling again, from where it was
    // One step from rest drops g * dt^2, about 0.0039 m. Had the old 3.9 m/s survived the static
    // spell, the drop would be about 0.08 m.
    EXPECT_NEAR(Y(body), before.y - 9.81f * kDt * kDt, 1e-4f);

    // A direct move while static carries the static body; it falls from there once dynamic.
    body->bodyType = RigidbodyType2D::Static; // a plain field write counts from the next step
    // This step lets the field write take effect before the transform is moved, so the move below
    // happens to a static body.
    Steps(engine, 1);
    body->GetGameObject()->GetTransform().SetPosition({2.0f, 6.0f, 0.0f});
    Steps(engine, 5);
    EXPECT_EQ(body->Position(), glm::vec2(2.0f, 6.0f));
    body->SetBodyType(RigidbodyType2D::Dynamic);
    Steps(engine, 1);
    EXPECT_NEAR(X(body), 2.0f, 1e-5f);
    EXPECT_NEAR(Y(body), 6.0f - 9.81f * kDt * kDt, 1e-4f);
}

TEST_F(SimulationTest, GravityScalesPerBody) {
    const float scales[] = {0.0f, 1.0f, 2.5f, -1.0f};
    std::vector<Rigidbody2D*> bodies;
    for (float s : scales) {
        // Placed 3 m apart with no floor, so the bodies never touch and gravity alone moves them.
        Rigidbody2D* body = CapsuleBody("Body", {static_cast<float>(bodies.size()) * 3.0f, 0.0f}, {0.5f, 1.0f});
        body->SetGravityScale(s);
        bodies.push_back(body);
    }
    const int n = 25;
    Steps(engine, n);
    // Semi-implicit Euler: after n steps the drop is g * dt^2 * n(n+1)/2.
    for (size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(scales[i]);
        // With scale 1 and 25 steps the drop is 9.81 * 0.0004 * 325, about 1.275 m, where the
        // continuous formula gives 1.226 m; the 1e-3 tolerance tells the two apart. Scale -1 rises
        // by the same amount.
        EXPECT_NEAR(Y(bodies[i]), -9.81f * scales[i] * kDt * kDt * n * (n + 1) / 2.0f, 1e-3f);
        EXPECT_NEAR(bodies[i]->Velocity().y, -9.81f * scales[i] * kDt * n, 1e-3f);
    }
}

// An impulse adds push / mass to the velocity; a force adds push / mass * dt. So 10 on a mass of 2
// gives 5 m/s as an impulse but 0.1 m/s after one step as a force.
TEST_F(SimulationTest, ForcesAndImpulsesFollowTheMass) {
    struct Case {
        const char* name;
        ForceMode2D mode;
        float mass;
        glm::vec2 push;
        glm::vec2 expectedVelocity;
    };
    const Case cases[] = {
        {"Impulse", ForceMode2D::Impulse, 2.0f, {10.0f, 4.0f}, {5.0f, 2.0f}},
        {"ImpulseHeavy", ForceMode2D::Impulse, 70.0f, {-140.0f, 0.0f}, {-2.0f, 0.0f}},
        {"Force", ForceMode2D::Force, 2.0f, {10.0f, 0.0f}, {10.0f / 2.0f * kDt, 0.0f}},
        {"ForceHeavy", ForceMode2D::Force, 50.0f, {0.0f, 500.0f}, {0.0f, 500.0f / 50.0f * kDt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody2D* body = CapsuleBody("Body", {0.0f, 0.0f}, {0.5f, 1.0f}, c.mass);
        body->SetGravityScale(0.0f);
        body->AddForce(c.push, c.mode);
        // An impulse changes the velocity at once; a force only over the next step.
        if (c.mode == ForceMode2D::Force) {
            // A force waits for the step, so the velocity must still be zero here.
            EXPECT_EQ(body->Velocity(), glm::vec2(0.0f));
            Steps(engine, 1);
        }
        EXPECT_NEAR(body->Velocity().x, c.expectedVelocity.x, 1e-4f);
        EXPECT_NEAR(body->Velocity().y, c.expectedVelocity.y, 1e-4f);
        Steps(engine, 2); // nothing keeps pushing
        EXPECT_NEAR(body->Velocity().x, c.expectedVelocity.x, 1e-4f);
        EXPECT_NEAR(body->Velocity().y, c.expectedVelocity.y, 1e-4f);
        engine.DestroyImmediate(body->GetGameObject());
    }
}

TEST_F(SimulationTest, TheLayerMatrixDecidesWhatCollides) {
    struct Case {
        const char* name;
        bool ignorePair;
        bool changeLayerAfterLanding; // moved onto the ignored layer while resting on the floor
        bool fallsThrough;
    };
    const Case cases[] = {
        {"Collides", false, false, false},
        {"Ignored", true, false, true},
        {"LayerChangedWhileResting", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the ignored pair set by the case before, which would otherwise carry over within
        // this one test.
        Layers::Reset();
        Layers::SetName(8, "PLAYER");
        Layers::SetName(10, "NONE_OPPONENT");
        Layers::SetName(14, "Ground");
        if (c.ignorePair) Layers::SetCollision(10, 14, false);
        BoxCollider2D* floor = StaticBox("Floor", {0.0f, -0.5f}, {40.0f, 1.0f}, 14);
        // The layer-change case starts on 8, which still collides with 14, so the body can land
        // before it is moved to 10.
        Rigidbody2D* body = CapsuleBody("Body", {0.0f, 1.5f}, {0.5f, 2.0f}, 1.0f, c.changeLayerAfterLanding ? 8 : 10);
        Steps(engine, 30);
        if (c.changeLayerAfterLanding) {
            ASSERT_NEAR(Y(body), 1.0f, 0.02f);
            // The body already touches the floor here, so the change must also end an existing
            // contact, not just prevent new ones.
            body->GetGameObject()->SetLayer(10);
        }
        Steps(engine, 50);
        // One second of free fall from y 1 ends near -4, well past the limit of -2.
        if (c.fallsThrough) EXPECT_LT(Y(body), -2.0f);
        else EXPECT_NEAR(Y(body), 1.0f, 0.02f);
        engine.DestroyImmediate(floor->GetGameObject());
        engine.DestroyImmediate(body->GetGameObject());
    }
}

TEST_F(SimulationTest, MovedTransformsCarryBodiesAndChildColliders) {
    // The collider sits on a child half a metre below the body's origin.
    GameObject* root = At("Root", {0.0f, 5.0f});
    auto* body = root->AddComponent<Rigidbody2D>();
    body->fixedRotation = true;
    GameObject* feet = GameObject::Create("Feet", root);
    feet->GetTransform().SetLocalPosition({0.0f, -0.5f, 0.0f});
    auto* box = feet->AddComponent<BoxCollider2D>();
    box->size = {1.0f, 1.0f};
    StaticBox("Floor", {0.0f, -0.5f}, {40.0f, 1.0f});

    // The root falls 4 m, from 5 to 1, in about 0.9 s; the rest of the 2.4 s is for settling.
    Steps(engine, 120);
    // The child's box (bottom 1 m below the root) rests on the floor, a polygon skin apart.
    EXPECT_NEAR(root->GetTransform().Position().y, 1.0f, 0.03f);
    EXPECT_NEAR(feet->GetTransform().Position().y, root->GetTransform().Position().y - 0.5f, 1e-5f);

    // Teleport by the transform: the body follows at the next step and keeps falling from there.
    root->GetTransform().SetPosition({10.0f, 8.0f, 0.0f});
    // Clears any speed left from resting, so that the next step's drop is exactly one step of
    // gravity.
    body->SetVelocity({0.0f, 0.0f});
    Steps(engine, 1);
    EXPECT_NEAR(body->Position().x, 10.0f, 1e-5f);
    EXPECT_NEAR(body->Position().y, 8.0f - 9.81f * kDt * kDt, 1e-4f);
    EXPECT_EQ(Physics2D::Raycast({10.0f, 20.0f}, {0.0f, -1.0f}).collider.Get(), box);

    // Moving a static collider's object moves the collider in the simulation too.
    BoxCollider2D* shelf = StaticBox("Shelf", {30.0f, 0.0f}, {4.0f, 1.0f});
    // Puts the shelf into the simulation at x 30 first, so that the next line moves an existing
    // collider and does not just choose where it is created.
    Steps(engine, 1);
    shelf->GetGameObject()->GetTransform().SetPosition({10.0f, 6.0f, 0.0f}); // top at 6.5, under the body
    Steps(engine, 80);
    // The shelf's top at 6.5 plus the 1 m from the root down to the box's bottom. If the shelf had
    // stayed behind in the simulation, the body would be back on the floor at 1.
    EXPECT_NEAR(root->GetTransform().Position().y, 7.5f, 0.03f);
}

TEST_F(SimulationTest, KinematicBodiesIgnoreGravityAndPushDynamicOnes) {
    GameObject* paddle = At("Paddle", {-3.0f, 0.0f});
    auto* kinematic = paddle->AddComponent<Rigidbody2D>();
    kinematic->bodyType = RigidbodyType2D::Kinematic;
    paddle->AddComponent<BoxCollider2D>()->size = {1.0f, 1.0f};
    kinematic->SetVelocity({2.0f, 0.0f});
    Rigidbody2D* ball = CapsuleBody("Ball", {0.0f, 0.0f}, {1.0f, 1.0f});
    // Without gravity the ball stays level with the paddle, which has a 2 m gap to close and so
    // reaches it after about one second of the two.
    ball->SetGravityScale(0.0f);

    Steps(engine, 100);
    EXPECT_NEAR(kinematic->Position().x, -3.0f + 2.0f * 100 * kDt, 1e-4f);
    EXPECT_NEAR(kinematic->Position().y, 0.0f, 1e-6f);
    // Pushing the ball must not slow the paddle: a kinematic body keeps the velocity it was given.
    EXPECT_NEAR(kinematic->Velocity().x, 2.0f, 1e-6f);
    EXPECT_GT(X(ball), 0.5f); // shoved along
}

TEST_F(SimulationTest, BodiesLeaveAndRejoinTheWorldWithTheirObjects) {
    StaticBox("Floor", {0.0f, -0.5f}, {40.0f, 1.0f});
    Rigidbody2D* body = CapsuleBody("Body", {0.0f, 5.0f}, {0.5f, 1.0f});
    body->SetVelocity({1.0f, 0.0f});
    Steps(engine, 5);
    const glm::vec2 velocity = body->Velocity();

    body->GetGameObject()->SetActive(false);
    EXPECT_FALSE(body->IsSimulated());
    // The body has drifted just 0.1 m sideways, so its capsule, 0.25 m to each side, would still
    // lie under this ray if it had stayed in the world.
    EXPECT_FALSE(Physics2D::Raycast({0.0f, 20.0f}, {0.0f, -1.0f}, 100.0f, 1u, nullptr).collider.Get() ==
                 body->GetComponent<Collider2D>());
    const glm::vec3 parked = body->GetGameObject()->GetTransform().Position();
    Steps(engine, 10);
    EXPECT_EQ(body->GetGameObject()->GetTransform().Position(), parked);

    body->GetGameObject()->SetActive(true);
    EXPECT_TRUE(body->IsSimulated());
    // The velocity from before deactivation comes back exactly, falling speed included.
    EXPECT_EQ(body->Velocity(), velocity);

    // With the body disabled its collider stays in the world as a static one.
    body->SetEnabled(false);
    Collider2D* collider = body->GetComponent<Collider2D>();
    EXPECT_EQ(collider->AttachedRigidbody(), nullptr);
    Steps(engine, 10);
    EXPECT_EQ(body->GetGameObject()->GetTransform().Position(), parked);
    // The collider can still be found above the floor although no body drives it any more.
    EXPECT_EQ(Physics2D::Raycast({0.0f, 20.0f}, {0.0f, -1.0f}).collider.Get(), collider);
}

TEST_F(SimulationTest, FreeBodiesTurnTheirTransformFixedOnesDoNot) {
    struct Case {
        const char* name;
        bool fixedRotation;
        float expectedDegrees;
    };
    const Case cases[] = {{"Free", false, 45.0f}, {"Fixed", true, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = At("Spinner", {0.0f, 0.0f});
        auto* body = go->AddComponent<Rigidbody2D>();
        body->gravityScale = 0.0f;
        // With drag or gravity left on, the turn would not be a plain 90 * 0.5 = 45 degrees.
        body->angularDrag = 0.0f;
        body->fixedRotation = c.fixedRotation;
        go->AddComponent<BoxCollider2D>()->size = {1.0f, 0.2f};
        body->SetAngularVelocity(90.0f);
        Steps(engine, 25); // half a second at 90 degrees a second
        EXPECT_NEAR(body->Rotation(), c.expectedDegrees, 1e-3f);
        EXPECT_NEAR(go->GetTransform().EulerAngles().z, c.expectedDegrees, 1e-3f);
        // The box turned with it: its far end now reaches up along the diagonal.
        EXPECT_NEAR(Physics2D::Raycast({-5.0f, 0.0f}, {1.0f, 0.0f}).distance, c.fixedRotation ? 4.5f : 5.0f - 0.1f / 0.70710678f, 1e-3f);
        engine.DestroyImmediate(go);
    }
}

TEST_F(SimulationTest, NonFiniteInputIsRefusedWithAnError) {
    Rigidbody2D* body = CapsuleBody("Body", {0.0f, 0.0f}, {0.5f, 1.0f});
    body->SetGravityScale(0.0f);
    LogCapture log;
    body->SetVelocity({NAN, 0.0f});
    body->AddForce({INFINITY, 0.0f}, ForceMode2D::Impulse);
    body->SetMass(NAN);
    // One error for each refused call; the state checks below then show that none of the three
    // values got in.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    Steps(engine, 3);
    EXPECT_EQ(body->Position(), glm::vec2(0.0f));
    EXPECT_EQ(body->Mass(), 1.0f);
}

TEST_F(SimulationTest, TheWorldStepsOncePerFixedStepOnly) {
    PhysicsWorld& world = PhysicsWorld::Get();
    Rigidbody2D* body = CapsuleBody("Body", {0.0f, 0.0f}, {0.5f, 1.0f});
    // Counts are taken relative to this, so the test does not depend on the world's count starting
    // at zero.
    const int64_t start = world.StepCount();
    engine.Tick(0.05); // two fixed steps, 0.01 left over
    EXPECT_EQ(world.StepCount() - start, 2);
    engine.GetTime().timeScale = 0.0;
    // At normal speed the 0.01 left over plus 0.05 would give three more steps; with time stopped
    // there must be none.
    engine.Tick(0.05);
    EXPECT_EQ(world.StepCount() - start, 2);
    EXPECT_NEAR(Y(body), -9.81f * kDt * kDt * 3.0f, 1e-5f); // 1 + 2 steps of fall
}

} // namespace
