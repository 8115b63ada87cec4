// A ray (a cast of a bare point) takes an exact test per shape instead of the general sweep. These tests hold
// it to the sweep over seeded random rays and shapes: the same hits, the sweep's start rules, the exact
// surface where the sweep stops within its 1e-5 m, and in a world the same first collider with ties to the
// first created.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <box2d/b2_distance.h>

#include "engine/core/Random.h"
#include "PhysicsTestScene.h"

using namespace engine;
using namespace physics_test;

namespace {

constexpr float kPi = 3.14159265f;

// How far the segment from..to passes from the shape's surface (0 when it meets it).
float Clearance(glm::vec2 from, glm::vec2 to, const ConvexShape2D& shape) {
    const b2Vec2 segment[2] = {{from.x, from.y}, {to.x, to.y}};
    b2DistanceInput in;
    in.proxyA.Set(segment, 2, 0.0f);
    in.proxyB.Set(shape.points, shape.count, 0.0f);
    in.transformA.SetIdentity();
    in.transformB.SetIdentity();
    in.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    return std::max(0.0f, out.distance - shape.radius);
}

ConvexShape2D RandomShape(Random& random, int kind) {
    const glm::vec2 centre{random.Range(-3.0f, 3.0f), random.Range(-3.0f, 3.0f)};
    const float angle = random.Range(0.0f, 2.0f * kPi);
    switch (kind) {
    case 0: return ConvexShape2D::Box(centre, {random.Range(0.05f, 5.0f), random.Range(0.05f, 5.0f)}, angle);
    case 1: return ConvexShape2D::Circle(centre, random.Range(0.05f, 3.0f));
    case 2:
        return ConvexShape2D::Capsule(centre, {random.Range(0.05f, 2.0f), random.Range(0.05f, 5.0f)},
                                      random.Value() < 0.5f ? CapsuleDirection2D::Vertical : CapsuleDirection2D::Horizontal, angle);
    case 3: return ConvexShape2D::Box(centre, {random.Range(0.05f, 5.0f), 0.0f}, angle); // a flat box: a segment
    default: return ConvexShape2D::Box(centre, {0.0f, 0.0f}, angle);                     // a point
    }
}

TEST(RayCastTest, ExactRaysGiveWhatTheSweepGives) {
    Random random(2024);
    int hits = 0, inside = 0, close = 0, grazing = 0, rays = 0;
    for (int round = 0; round < 4000; ++round) {
        const int kind = round % 5;
        const ConvexShape2D shape = RandomShape(random, kind);
        // Half the rays aim at a point in or near the shape, so most of them hit; some start inside or on it.
        const glm::vec2 origin = round % 7 == 0 ? shape.Centre() + glm::vec2(random.Range(-0.5f, 0.5f), random.Range(-0.5f, 0.5f))
                                                : glm::vec2(random.Range(-12.0f, 12.0f), random.Range(-12.0f, 12.0f));
        glm::vec2 dir;
        if (round % 2 == 0) {
            const glm::vec2 aim = shape.Centre() + glm::vec2(random.Range(-3.0f, 3.0f), random.Range(-3.0f, 3.0f));
            dir = aim - origin;
        } else {
            const float a = random.Range(0.0f, 2.0f * kPi);
            dir = {std::cos(a), std::sin(a)};
        }
        if (glm::length(dir) < 1e-3f) continue;
        dir = glm::normalize(dir);
        const float distance = random.Range(0.0f, 25.0f);
        ++rays;
        CastHit2D exact, sweep;
        const bool exactHit = ConvexShape2D::RayCast(origin, dir, distance, shape, exact);
        const bool sweepHit = ConvexShape2D::Sweep(ConvexShape2D::Point(origin), dir, distance, shape, sweep);
        SCOPED_TRACE(testing::Message() << "round " << round << " kind " << kind << " from " << origin.x << "," << origin.y
                                        << " along " << dir.x << "," << dir.y << " for " << distance);
        // Through the general entry too: a bare point takes the exact test.
        CastHit2D viaCast;
        ASSERT_EQ(ConvexShape2D::Cast(ConvexShape2D::Point(origin), dir, distance, shape, viaCast), exactHit);
        if (exactHit) {
            EXPECT_EQ(viaCast.distance, exact.distance);
            EXPECT_EQ(viaCast.point, exact.point);
        }
        if (exactHit != sweepHit) {
            // Only a ray that passes within the sweep's touching distance of a corner, an end or a curve.
            EXPECT_LE(Clearance(origin, origin + distance * dir, shape), 2e-5f);
            ++grazing;
            continue;
        }
        if (!exactHit) continue;
        ++hits;
        ASSERT_EQ(exact.startedInside, sweep.startedInside);
        if (sweep.startedInside) {
            // The sweep's own start rules: distance 0, its closest point, the normal against the ray.
            EXPECT_EQ(exact.distance, 0.0f);
            EXPECT_EQ(exact.point, sweep.point);
            EXPECT_EQ(exact.normal, sweep.normal);
            ++inside;
            continue;
        }
        // The exact surface: on the ray, and its normal a true outward normal there (stepping out along it
        // moves away from the shape at the full rate).
        EXPECT_NEAR(glm::length(exact.point - (origin + exact.distance * dir)), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::length(exact.normal), 1.0f, 1e-5f);
        const float cosine = -glm::dot(exact.normal, dir);
        EXPECT_GT(cosine, 0.0f); // the face the ray comes in through
        EXPECT_LE(Clearance(exact.point, exact.point, shape), 2e-5f);
        const glm::vec2 out = exact.point + 1e-2f * exact.normal;
        EXPECT_NEAR(Clearance(out, out, shape), 1e-2f, 2e-5f);
        // The sweep stops up to 1e-5 m short of the surface (measured across it), never beyond it.
        const float shortBy = exact.distance - sweep.distance;
        EXPECT_GE(shortBy, -2e-5f);
        EXPECT_LE(shortBy * cosine, 2e-5f);
        if (std::fabs(shortBy) <= 2e-5f) ++close;
    }
    // The runs really exercise both sides; most hits are within 2e-5 m of the sweep's, and rays whose hit or
    // miss differs (grazing a corner, an end or a curve within the sweep's touching distance) are rare.
    EXPECT_GT(hits, rays / 5);
    EXPECT_GT(inside, 100);
    EXPECT_GT(close, (hits - inside) * 9 / 10);
    EXPECT_LT(grazing, rays / 200);
}

// Colliders whose near faces lie on one line tie on distance: the first created wins, and all-hits lists them
// in creation order, in a world checked collider by collider, one whose bounds are checked in turn, and one
// whose rays go down the tree; a nearer face still wins over them.
TEST(RayCastTest, TiesOnAFaceGoToTheFirstCreated) {
    Layers::Reset();
    for (const int bystanders : {0, 20, 70}) {
        SCOPED_TRACE(bystanders);
        Engine engine;
        for (int i = 0; i < bystanders; ++i) StaticBox("bystander", {-30.0f - 2.0f * static_cast<float>(i), 40.0f}, {1.0f, 1.0f});
        // Near faces at x = 4: a box, a turned box's side, a capsule's side and a circle touching the line at y 2.
        auto* capsule = At("capsule", {4.25f, -1.0f})->AddComponent<CapsuleCollider2D>();
        capsule->size = {0.5f, 3.0f};
        BoxCollider2D* box = StaticBox("box", {4.5f, 0.0f}, {1.0f, 4.0f});
        GameObject* turned = At("turned", {4.5f, 0.5f});
        turned->GetTransform().SetEulerAngles({0.0f, 0.0f, 90.0f});
        auto* side = turned->AddComponent<BoxCollider2D>();
        side->size = {2.0f, 1.0f};
        BoxCollider2D* nearer = StaticBox("nearer", {3.0f, 5.0f}, {1.0f, 1.0f});
        struct Case {
            float y;
            std::vector<Collider2D*> order; // all hits, nearest first, ties in creation order
        };
        const Case cases[] = {
            {0.0f, {capsule, box, side}},  // all three faces
            {1.0f, {box, side}},           // above the capsule's side, on the turned box's
            {-2.0f, {capsule, box}},       // below the turned box
            {5.0f, {nearer}},              // only the nearer box
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.y);
            const RaycastHit2D first = Physics2D::Raycast({0.0f, c.y}, {1.0f, 0.0f}, 10.0f);
            EXPECT_EQ(first.collider.Get(), c.order.front());
            EXPECT_FLOAT_EQ(first.distance, c.order.front() == nearer ? 2.5f : 4.0f);
            EXPECT_EQ(first.normal, glm::vec2(-1.0f, 0.0f));
            const auto all = Physics2D::RaycastAll({0.0f, c.y}, {1.0f, 0.0f}, 10.0f);
            std::vector<Collider2D*> got;
            for (const RaycastHit2D& h : all) got.push_back(h.collider.Get());
            EXPECT_EQ(got, c.order);
        }
    }
}

} // namespace

