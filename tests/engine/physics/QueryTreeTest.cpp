// Queries take their candidates from a tree of the colliders' bounds. These tests hold that the tree never
// leaves out what checking every collider in turn would find: a change far outside a collider's old bounds
// counts at once, and seeded runs of changes and queries give exactly the answers of the full check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/Random.h"
#include "PhysicsTestScene.h"

using namespace engine;
using namespace physics_test;

namespace {

// Each test owns its Engine and fills it with its own colliders; the queries are static and look
// there.
class QueryTreeTest : public ::testing::Test {
protected:
    void SetUp() override { Layers::Reset(); }
    Engine engine;
};

// A ray along +x from the origin, 10 m long, finds nothing at first; each change brings the collider into it
// from far away (no physics step in between), and undoing the change takes it out again.
TEST_F(QueryTreeTest, AFarChangeCountsAtTheNextQuery) {
    struct Case {
        const char* name;
        std::function<Collider2D*()> make;
        // A case must undo exactly what it changed, because the second round of queries expects an
        // empty ray again.
        std::function<void(Collider2D*)> change, undo;
        float distance; // of the hit after the change
    };
    // Used by the cases whose change carries the collider in from (40, 30), well off the ray in
    // both axes.
    auto far = [] { return StaticBox("c", {40.0f, 30.0f}, {1.0f, 1.0f}); };
    auto transform = [](Collider2D* c) -> Transform& { return c->GetGameObject()->GetTransform(); };
    const Case cases[] = {
        {"OwnTransform", far, [&](Collider2D* c) { transform(c).SetPosition({5.0f, 0.0f, 0.0f}); },
         [&](Collider2D* c) { transform(c).SetPosition({40.0f, 30.0f, 0.0f}); }, 4.5f},
        {"ParentTransform",
         [] {
             // Parent and box stand at the same place, so the box has no offset from it. Moving
             // the parent to (6, 0) puts the face at 5.5 though the box's own transform is not
             // written.
             GameObject* parent = At("parent", {40.0f, 30.0f});
             auto* box = StaticBox("c", {40.0f, 30.0f}, {1.0f, 1.0f});
             box->GetGameObject()->SetParent(parent);
             return static_cast<Collider2D*>(box);
         },
         [](Collider2D* c) { c->GetGameObject()->Parent()->GetTransform().SetPosition({6.0f, 0.0f, 0.0f}); },
         [](Collider2D* c) { c->GetGameObject()->Parent()->GetTransform().SetPosition({40.0f, 30.0f, 0.0f}); }, 5.5f},
        {"ReparentedKeepingItsLocalPose", // no transform is written: only the chain changes
         [] {
             // Hung under this object with its local pose (0, 30) kept, the box lands at (7, -30 +
             // 30) = (7, 0), with its face at 6.5.
             At("near", {7.0f, -30.0f});
             return static_cast<Collider2D*>(StaticBox("c", {0.0f, 30.0f}, {1.0f, 1.0f}));
         },
         [](Collider2D* c) { c->GetGameObject()->SetParent(Engine::I().FindObjectByName("near"), false); },
         [](Collider2D* c) { c->GetGameObject()->SetParent(nullptr, false); }, 6.5f},
        {"BoxSize", [] { return StaticBox("c", {5.0f, 30.0f}, {1.0f, 1.0f}); },
         [](Collider2D* c) { static_cast<BoxCollider2D*>(c)->size = {1.0f, 61.0f}; },
         [](Collider2D* c) { static_cast<BoxCollider2D*>(c)->size = {1.0f, 1.0f}; }, 4.5f},
        {"Offset", far, [](Collider2D* c) { c->offset = {-36.0f, -30.0f}; }, [](Collider2D* c) { c->offset = {0.0f, 0.0f}; },
         3.5f},
        {"CircleRadius",
         [] {
             // With radius 30.2 the circle dips 0.2 below the ray. The ray enters it sqrt(30.2² -
             // 30²) = 3.47 before the centre's x, at about 1.53.
             auto* circle = At("c", {5.0f, 30.0f})->AddComponent<CircleCollider2D>();
             circle->radius = 1.0f;
             return static_cast<Collider2D*>(circle);
         },
         [](Collider2D* c) { static_cast<CircleCollider2D*>(c)->radius = 30.2f; },
         [](Collider2D* c) { static_cast<CircleCollider2D*>(c)->radius = 1.0f; }, 5.0f - std::sqrt(30.2f * 30.2f - 900.0f)},
        {"CapsuleTurned",
         [] {
             // Flat, it covers only y 19.5 to 20.5. As a circle of radius 20.5 around y 20 it
             // meets y 0 at sqrt(20.5² - 20²) = 4.5 before x 5, so at 0.5.
             auto* capsule = At("c", {5.0f, 20.0f})->AddComponent<CapsuleCollider2D>();
             capsule->size = {41.0f, 1.0f};
             capsule->direction = CapsuleDirection2D::Horizontal; // a flat capsule well above the ray
             return static_cast<Collider2D*>(capsule);
         },
         // vertical, it is a circle 41 across that reaches down to y = -0.5
         [](Collider2D* c) { static_cast<CapsuleCollider2D*>(c)->direction = CapsuleDirection2D::Vertical; },
         [](Collider2D* c) { static_cast<CapsuleCollider2D*>(c)->direction = CapsuleDirection2D::Horizontal; }, 0.5f},
        {"ScaledUpFromZero",
         [] {
             auto* box = StaticBox("c", {5.0f, 30.0f}, {1.0f, 1.0f});
             box->GetGameObject()->GetTransform().SetLocalScale({0.0f, 0.0f, 1.0f}); // a point at (5, 30)
             // Scale 0 wipes out the offset along with the size. At scale 1 the offset counts in
             // full and puts the box at (5, 0).
             box->offset = {0.0f, -30.0f};
             return static_cast<Collider2D*>(box);
         },
         [](Collider2D* c) { c->GetGameObject()->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f}); },
         [](Collider2D* c) { c->GetGameObject()->GetTransform().SetLocalScale({0.0f, 0.0f, 1.0f}); }, 4.5f},
        {"ColliderEnabled",
         [] {
             // Already lies across the ray, so being disabled is all that keeps it from being
             // found.
             auto* box = StaticBox("c", {5.0f, 0.0f}, {1.0f, 1.0f});
             box->SetEnabled(false);
             return static_cast<Collider2D*>(box);
         },
         [](Collider2D* c) { c->SetEnabled(true); }, [](Collider2D* c) { c->SetEnabled(false); }, 4.5f},
        {"ObjectActivated",
         [] {
             auto* box = StaticBox("c", {5.0f, 0.0f}, {1.0f, 1.0f});
             box->GetGameObject()->SetActive(false);
             return static_cast<Collider2D*>(box);
         },
         [](Collider2D* c) { c->GetGameObject()->SetActive(true); }, [](Collider2D* c) { c->GetGameObject()->SetActive(false); },
         4.5f},
    };
    const glm::vec2 origin{0.0f, 0.0f}, dir{1.0f, 0.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Behind the ray: enough colliders that the queries go through the tree.
        for (int i = 0; i < 20; ++i) StaticBox("bystander", {-20.0f - 2.0f * static_cast<float>(i), 0.0f}, {1.0f, 1.0f});
        Collider2D* collider = c.make();
        // These queries run before the change so that the old bounds are already in use; the later
        // hit then depends on the change being noticed.
        ASSERT_FALSE(Physics2D::Raycast(origin, dir, 10.0f));
        ASSERT_EQ(Physics2D::OverlapBox({5.0f, 0.0f}, {1.0f, 1.0f}, 0.0f), nullptr);
        c.change(collider);
        const RaycastHit2D hit = Physics2D::Raycast(origin, dir, 10.0f);
        EXPECT_EQ(hit.collider.Get(), collider);
        EXPECT_NEAR(hit.distance, c.distance, 2e-4f);
        // A thin box cast along the same line must find the collider too, and nothing else: the
        // bystanders are all behind it.
        EXPECT_EQ(Physics2D::BoxCastAll(origin, {0.2f, 0.2f}, 0.0f, dir, 10.0f).size(), 1u);
        engine.Tick(0.02); // a step in between changes nothing
        EXPECT_EQ(Physics2D::Raycast(origin, dir, 10.0f).collider.Get(), collider);
        c.undo(collider);
        EXPECT_FALSE(Physics2D::Raycast(origin, dir, 10.0f));
        EXPECT_TRUE(Physics2D::BoxCastAll(origin, {0.2f, 0.2f}, 0.0f, dir, 10.0f).empty());
        // The scene is shared by all the cases, so the collider, the bystanders and the helper
        // object are removed before the next one builds its own.
        engine.DestroyImmediate(collider->GetGameObject());
        while (GameObject* bystander = Engine::I().FindObjectByName("bystander")) engine.DestroyImmediate(bystander);
        if (GameObject* near = Engine::I().FindObjectByName("near")) engine.DestroyImmediate(near);
    }
}

// What every collider checked in turn gives, in the order the queries promise.
struct FullCheck {
    // Filled by the tests as they build the scene. The order matters, because ties are settled by
    // it. The pointers are not owned and must outlive the check.
    std::vector<Collider2D*> colliders; // creation order

    // Asked anew for every query, since the tests switch colliders and objects on and off between
    // them. Mask 0x5 has bits 0 and 2 set, so layers 0 and 2 pass and layer 1 does not.
    bool Accepts(Collider2D* c, uint32_t mask) const {
        const int layer = c->GetGameObject()->Layer();
        return c->IsInWorld() && ((mask >> layer) & 1u);
    }

    // Goes through every collider, drops those whose bounds lie clear of the whole sweep, casts
    // against the rest and sorts the hits. The direction must have length 1, because it is
    // multiplied by the distance to get the travel.
    std::vector<RaycastHit2D> CastAll(const ConvexShape2D& shape, glm::vec2 unit, float distance, uint32_t mask) const {
        const b2Vec2 travel(unit.x * distance, unit.y * distance);
        // Bounds of the shape at its start and its end together. Min and max handle either sign: a
        // point at x 0 travelling -3 covers x -3 to 0.
        const b2Vec2 lower = b2Min(shape.lower, shape.lower + travel), upper = b2Max(shape.upper, shape.upper + travel);
        std::vector<RaycastHit2D> out;
        for (Collider2D* c : colliders) {
            if (!Accepts(c, mask)) continue;
            const ConvexShape2D& target = c->WorldShape();
            constexpr float m = 1e-4f;
            // The slack keeps colliders that only touch the sweep's bounds, or miss them by
            // rounding, so that the exact cast decides about them.
            if (target.lower.x > upper.x + m || target.upper.x < lower.x - m || target.lower.y > upper.y + m ||
                target.upper.y < lower.y - m)
                continue;
            CastHit2D hit;
            if (!ConvexShape2D::Cast(shape, unit, distance, target, hit)) continue;
            RaycastHit2D h;
            // Only the collider, distance and point are filled in, which are the fields the tests
            // compare.
            h.collider.Reset(c);
            h.distance = hit.distance;
            h.point = hit.point;
            out.push_back(h);
        }
        // Distances are compared in steps of 1e-5, so 4.5 and 4.500001 both give 450000 and count
        // as a tie.
        auto key = [](const RaycastHit2D& h) { return std::llround(static_cast<double>(h.distance) * 1e5); };
        // The stable sort leaves ties in the order they were added, which is creation order. A
        // plain sort could swap them.
        std::stable_sort(out.begin(), out.end(), [&](const RaycastHit2D& a, const RaycastHit2D& b) { return key(a) < key(b); });
        return out;
    }

    // No sorting is needed, as walking the list already gives creation order.
    std::vector<Collider2D*> OverlapAll(const ConvexShape2D& shape, uint32_t mask) const {
        std::vector<Collider2D*> out;
        for (Collider2D* c : colliders)
            if (Accepts(c, mask) && ConvexShape2D::Overlap(shape, c->WorldShape())) out.push_back(c);
        return out;
    }
};

TEST_F(QueryTreeTest, SeededChangesAndQueriesGiveWhatTheFullCheckGives) {
    // A fixed seed, so that a failing round can be run again.
    Random random(77);
    // Spreads points over an area twice as wide as it is high: point(25) gives x within ±25 and y
    // within ±12.5.
    auto point = [&](float half) { return glm::vec2(random.Range(-half, half), random.Range(-half * 0.5f, half * 0.5f)); };
    std::vector<GameObject*> parents;
    for (int i = 0; i < 5; ++i) parents.push_back(At("parent", point(20.0f)));
    FullCheck full;
    for (int i = 0; i < 60; ++i) {
        GameObject* go = At("c", point(25.0f), random.Range(0, 3));
        go->GetTransform().SetEulerAngles({0.0f, 0.0f, random.Range(0.0f, 90.0f)});
        // Every third object starts under a parent. These are the boxes, 20 of them, spread over
        // all five parents; the circles and capsules start without one.
        if (i % 3 == 0) go->SetParent(parents[static_cast<size_t>(i) % parents.size()]);
        Collider2D* c = nullptr;
        switch (i % 3) {
        case 0: c = go->AddComponent<BoxCollider2D>(); break;
        case 1: c = go->AddComponent<CircleCollider2D>(); break;
        default: c = go->AddComponent<CapsuleCollider2D>(); break;
        }
        full.colliders.push_back(c);
        // Kinematic, so gravity does not pull these colliders away during the steps.
        if (i % 7 == 0) go->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
    }

    // Makes one random change to one collider, its object or one of the parents. It may hit an
    // object that is disabled or inactive at the time, whose change must count once it is back.
    auto change = [&] {
        // Indexes a list of 60, so the upper end of Range must be left out for whole numbers; the
        // parent picks below rely on the same.
        Collider2D* c = full.colliders[static_cast<size_t>(random.Range(0, 60))];
        GameObject* go = c->GetGameObject();
        switch (random.Range(0, 8)) {
        case 0: go->GetTransform().SetPosition(glm::vec3(point(25.0f), 0.0f)); break;
        case 1: parents[static_cast<size_t>(random.Range(0, 5))]->GetTransform().SetPosition(glm::vec3(point(20.0f), 0.0f)); break;
        // Half the time the object is taken off its parent, otherwise it goes under a random one.
        // A second draw decides whether it keeps its world pose or its local one.
        case 2: go->SetParent(random.Value() < 0.5f ? nullptr : parents[static_cast<size_t>(random.Range(0, 5))], random.Value() < 0.5f); break;
        case 3: c->offset = point(4.0f); break;
        case 4:
            // Each kind has its own size field. The last branch may cast without a check because
            // only boxes, circles and capsules were created.
            if (auto* box = dynamic_cast<BoxCollider2D*>(c)) box->size = {random.Range(0.1f, 6.0f), random.Range(0.1f, 6.0f)};
            else if (auto* circle = dynamic_cast<CircleCollider2D*>(c)) circle->radius = random.Range(0.05f, 3.0f);
            else static_cast<CapsuleCollider2D*>(c)->size = {random.Range(0.1f, 3.0f), random.Range(0.1f, 6.0f)};
            break;
        case 5: c->SetEnabled(!c->Enabled()); break;
        case 6: go->SetActive(!go->ActiveSelf()); break;
        // Includes mirrored x scales and sizes near zero, where the bounds are easiest to get
        // wrong.
        default: go->GetTransform().SetLocalScale({random.Range(-2.0f, 2.0f), random.Range(0.0f, 2.0f), 1.0f}); break;
        }
    };

    int hits = 0;
    for (int round = 0; round < 300; ++round) {
        // From 0 to 3 changes come before the queries, so some rounds ask again about an unchanged
        // world and others see several changes at once.
        for (int i = random.Range(0, 4); i > 0; --i) change();
        // Only every tenth round runs a physics step, so most changes have to count without one.
        if (round % 10 == 0) engine.Tick(0.02);
        const uint32_t mask = random.Value() < 0.3f ? 0x5u : Physics2D::kAllLayers;
        const float a = random.Range(0.0f, 6.2831853f);
        const glm::vec2 dir{std::cos(a), std::sin(a)};
        // The results are compared bit for bit below, so even the last digit of the direction has
        // to match, although the cosine and sine already have a length close to 1.
        const glm::vec2 unit = dir / std::sqrt(dir.x * dir.x + dir.y * dir.y); // as the queries normalise it
        const glm::vec2 origin = point(25.0f);
        const float distance = random.Range(0.0f, 30.0f);
        const glm::vec2 size{random.Range(0.05f, 2.0f), random.Range(0.05f, 2.0f)};
        // Pairs a shape for the full check with the two public queries that must agree with it.
        // The lambdas hold references to this round's variables and are only called within the
        // round.
        struct Cast {
            ConvexShape2D shape;
            std::function<std::vector<RaycastHit2D>()> all;
            std::function<RaycastHit2D()> first;
        };
        const Cast casts[] = {
            {ConvexShape2D::Point(origin), [&] { return Physics2D::RaycastAll(origin, dir, distance, mask); },
             [&] { return Physics2D::Raycast(origin, dir, distance, mask); }},
            {ConvexShape2D::Box(origin, size, 0.0f), [&] { return Physics2D::BoxCastAll(origin, size, 0.0f, dir, distance, mask); },
             [&] { return Physics2D::BoxCast(origin, size, 0.0f, dir, distance, mask); }},
            {ConvexShape2D::Circle(origin, size.x), [&] { return Physics2D::CircleCastAll(origin, size.x, dir, distance, mask); },
             [&] { return Physics2D::CircleCast(origin, size.x, dir, distance, mask); }},
        };
        for (const Cast& cast : casts) {
            SCOPED_TRACE(round);
            const auto expected = full.CastAll(cast.shape, unit, distance, mask);
            const auto got = cast.all();
            // Asserted, because the loop below indexes both lists by the same i.
            ASSERT_EQ(got.size(), expected.size());
            for (size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i].collider.Get(), expected[i].collider.Get());
                // No tolerance here: the tree may only choose which colliders are tried, not alter
                // the result of a cast.
                EXPECT_EQ(got[i].distance, expected[i].distance);
                EXPECT_EQ(got[i].point, expected[i].point);
            }
            const RaycastHit2D first = cast.first();
            // The single-hit query has to give the front of the sorted list, ties included, or
            // null when the list is empty.
            EXPECT_EQ(first.collider.Get(), expected.empty() ? nullptr : expected.front().collider.Get());
            hits += static_cast<int>(got.size());
        }
        // Four times the cast size, so 0.2 to 8 m a side, which gives the overlap more chances to
        // find several colliders.
        const ConvexShape2D box = ConvexShape2D::Box(origin, 4.0f * size, 0.0f);
        const auto overlaps = full.OverlapAll(box, mask);
        EXPECT_EQ(Physics2D::OverlapBoxAll(origin, 4.0f * size, 0.0f, mask), overlaps);
        EXPECT_EQ(Physics2D::OverlapBox(origin, 4.0f * size, 0.0f, mask), overlaps.empty() ? nullptr : overlaps.front());
    }
    EXPECT_GT(hits, 300); // the run really hits things, so the comparison means something
}

// Rays that graze what they pass (along a side, ending on a surface, starting on one), past turned boxes,
// circles and capsules, in a world near the origin and in one that reaches far out: every ray and circle
// cast gives what the full check gives, collider for collider and bit for bit.
TEST_F(QueryTreeTest, GrazingRaysGiveWhatTheFullCheckGives) {
    // The same rows are tested twice. The second time a box at (5000, 5000) stretches the bounds
    // of the whole world.
    for (const float far : {0.0f, 5000.0f}) {
        SCOPED_TRACE(far);
        FullCheck full;
        for (int i = 0; i < 6; ++i) {
            const float x = 3.0f * static_cast<float>(i);
            full.colliders.push_back(StaticBox("flat", {x, 0.0f}, {1.0f, 1.0f}));
            GameObject* turned = At("turned", {x, 4.0f});
            // Turned in steps of 15°, from 0° to 75°, so the row holds sides in several slanted
            // directions.
            turned->GetTransform().SetEulerAngles({0.0f, 0.0f, 15.0f * static_cast<float>(i)});
            auto* box = turned->AddComponent<BoxCollider2D>();
            box->size = {1.5f, 0.5f};
            full.colliders.push_back(box);
            auto* circle = At("circle", {x, 8.0f})->AddComponent<CircleCollider2D>();
            circle->radius = 0.25f + 0.1f * static_cast<float>(i);
            full.colliders.push_back(circle);
        }
        auto* capsule = At("capsule", {8.0f, -4.0f})->AddComponent<CapsuleCollider2D>();
        capsule->size = {0.5f, 3.0f};
        full.colliders.push_back(capsule);
        if (far > 0.0f) full.colliders.push_back(StaticBox("far", {far, far}, {1.0f, 1.0f})); // rays then go the long way
        // Six columns of three plus the capsule make 19, or 20 with the far box.
        ASSERT_GT(full.colliders.size(), 16u);

        struct Ray {
            glm::vec2 origin, dir;
            float distance;
        };
        // 32 level rays, 3 special ones and 48 slanted ones; each is run as a ray and as a thin
        // circle cast.
        std::vector<Ray> rays;
        // The flat boxes end at y ±0.5, so these rays run along their sides, 1e-5 to either side
        // of the top, and 2e-4 above it, which is beyond the slack of the full check. 8.25 and
        // 7.75 touch the top and bottom of the first circle, and 4.0 goes through the centres of
        // the turned boxes.
        for (const float y : {0.5f, -0.5f, 0.5f + 1e-5f, 0.5f - 1e-5f, 0.5f + 2e-4f, 8.25f, 7.75f, 4.0f})
            for (const float length : {20.0f, 2.5f, 1e-3f, 1e6f}) rays.push_back({{-2.0f, y}, {1.0f, 0.0f}, length});
        // Ending exactly on a surface, starting on one, and from inside.
        rays.push_back({{-2.0f, 0.0f}, {1.0f, 0.0f}, 1.5f});
        // Starts on the left face of the first flat box and moves away from it.
        rays.push_back({{-0.5f, 0.0f}, {-1.0f, 0.0f}, 5.0f});
        // Starts inside the first flat box and goes up its column, past the turned box at y 4 and
        // the circle at y 8.
        rays.push_back({{0.0f, 0.0f}, {0.0f, 1.0f}, 10.0f});
        // Along the turned boxes' sides and diagonals through the rows.
        for (int i = 0; i < 24; ++i) {
            // 0.2617994 is 15° in radians, so 24 steps make a full turn and the directions match
            // the angles of the turned boxes.
            const float a = 0.2617994f * static_cast<float>(i);
            rays.push_back({{7.5f, 4.0f}, {std::cos(a), std::sin(a)}, 12.0f});
            // This direction is not of length 1; its distance of 16 still counts in metres, since
            // the queries and the full check both normalise first.
            rays.push_back({{-3.0f + 0.77f * static_cast<float>(i), -6.0f}, {0.3f, 1.0f}, 16.0f});
        }
        int hits = 0;
        for (const Ray& r : rays) {
            // Worked out with the same formula as in the seeded test, because the comparison is
            // again exact.
            const glm::vec2 unit = r.dir / std::sqrt(r.dir.x * r.dir.x + r.dir.y * r.dir.y);
            // Radius 0 stands for the plain ray, and 0.05 for a circle cast along the same line.
            for (const float radius : {0.0f, 0.05f}) {
                const ConvexShape2D shape = radius > 0.0f ? ConvexShape2D::Circle(r.origin, radius) : ConvexShape2D::Point(r.origin);
                const auto expected = full.CastAll(shape, unit, std::min(r.distance, 1e6f), Physics2D::kAllLayers);
                const auto got = radius > 0.0f ? Physics2D::CircleCastAll(r.origin, radius, r.dir, r.distance)
                                               : Physics2D::RaycastAll(r.origin, r.dir, r.distance);
                SCOPED_TRACE(testing::Message() << "from " << r.origin.x << "," << r.origin.y << " along " << r.dir.x << ","
                                                << r.dir.y << " for " << r.distance << " radius " << radius);
                ASSERT_EQ(got.size(), expected.size());
                for (size_t i = 0; i < got.size(); ++i) {
                    EXPECT_EQ(got[i].collider.Get(), expected[i].collider.Get());
                    EXPECT_EQ(got[i].distance, expected[i].distance);
                    EXPECT_EQ(got[i].point, expected[i].point);
                }
                const RaycastHit2D first = radius > 0.0f ? Physics2D::CircleCast(r.origin, radius, r.dir, r.distance)
                                                         : Physics2D::Raycast(r.origin, r.dir, r.distance);
                // Null is expected when the full check finds nothing; the distance is then not
                // compared, as there is no hit to take it from.
                EXPECT_EQ(first.collider.Get(), expected.empty() ? nullptr : expected.front().collider.Get());
                if (!expected.empty()) {
                    EXPECT_EQ(first.distance, expected.front().distance);
                }
                hits += static_cast<int>(got.size());
            }
        }
        EXPECT_GT(hits, 100); // the rays really meet things
        // Empties the world for the second pass, which builds the same rows at the same places and
        // would otherwise meet both sets.
        for (Collider2D* c : full.colliders) engine.DestroyImmediate(c->GetGameObject());
    }
}

} // namespace
