/*
 * Runs the 2D physics queries against small scenes of colliders with known faces, so the expected
 * distances can be worked out by hand. Casts and overlaps are described by tables that wrap each
 * kind of query in the same call signature; parameterised tests then put every kind through the
 * same checks, with the shape's reach along x as the only geometry they need to know. The last
 * group changes, reparents or destroys colliders and queries again at once, without a physics step
 * in between. The queries are static, so each fixture owns an Engine for as long as its test runs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/CaseNames.h"
#include "PhysicsTestScene.h"

using namespace engine;
using namespace physics_test;

namespace {

using kftest::operator<<; // cases print as their names

// Any layer but the default 0 will do: the mask cases need the wall apart from objects built
// without a layer.
constexpr int kWallLayer = 8;
constexpr float kEps = 2e-4f;

// One kind of cast, all cast along +x from an origin; `reach` is how far the cast shape sticks out ahead.
struct CastKind {
    const char* name;
    // The expected distance follows from it: a cast from x 0 stops at 4.5 - reach, so 4.0 for the
    // box and 3.5 for the horizontal capsule. It has to match the sizes written into the lambdas
    // beside it.
    float reach;
    // The nearest hit alone; it must agree with the front of what `all` returns for the same
    // arguments.
    std::function<RaycastHit2D(glm::vec2 origin, glm::vec2 dir, float distance, uint32_t mask, const Rigidbody2D* ignore)> first;
    std::function<std::vector<RaycastHit2D>(glm::vec2 origin, glm::vec2 dir, float distance, uint32_t mask,
                                            const Rigidbody2D* ignore)>
        all;
};

const CastKind kCastKinds[] = {
    {"Ray", 0.0f,
     [](glm::vec2 o, glm::vec2 d, float dist, uint32_t m, const Rigidbody2D* ig) { return Physics2D::Raycast(o, d, dist, m, ig); },
     [](glm::vec2 o, glm::vec2 d, float dist, uint32_t m, const Rigidbody2D* ig) { return Physics2D::RaycastAll(o, d, dist, m, ig); }},
    {"Box", 0.5f,
     [](glm::vec2 o, glm::vec2 d, float dist, uint32_t m, const Rigidbody2D* ig) {
         return Physics2D::BoxCast(o, {1.0f, 0.6f}, 0.0f, d, dist, m, ig);
     },
     [](glm::vec2 o, glm::vec2 d, float dist, uint32_t m, const Rigidbody2D* ig) {
         return Physics2D::BoxCastAll(o, {1.0f, 0.6f}, 0.0f, d, dist, m, ig);
     }},
    {"RotatedBox", 0.70710678f,
     [](glm::vec2 o, glm::vec2 d, float dist, uint32_t m, const Rigidbody2D* ig) {
         // A unit square turned by 45° leads with a corner, half its diagonal ahead: sqrt(2) / 2 =
         // 0.7071.
         return Physics2D::BoxCast(o, {1.0f, 1.0f}, 45.0f, d, dist, m, ig);
     },
     [](glm::vec2 o, glm::vec2 d, float dist, uint32_t m, const Rigidbody2D* ig) {
         return Physics2D::BoxCastAll(o, {1.0f, 1.0f}, 45.0f, d, dist, m, ig);
     }},
    {"Circle", 0.5f,
     [](glm::vec2 o, glm::vec2 d, float dist, uint32_t m, const Rigidbody2D* ig) { return Physics2D::CircleCast(o, 0.5f, d, dist, m, ig); },
     [](glm::vec2 o, glm::vec2 d, float dist, uint32_t m, const Rigidbody2D* ig) {
         return Physics2D::CircleCastAll(o, 0.5f, d, dist, m, ig);
     }},
    {"VerticalCapsule", 0.4f,
     [](glm::vec2 o, glm::vec2 d, float dist, uint32_t m, const Rigidbody2D* ig) {
         // Upright, the capsule reaches ahead by half its width, 0.8 / 2 = 0.4; its height does
         // not count along x.
         return Physics2D::CapsuleCast(o, {0.8f, 1.6f}, CapsuleDirection2D::Vertical, 0.0f, d, dist, m, ig);
     },
     [](glm::vec2 o, glm::vec2 d, float dist, uint32_t m, const Rigidbody2D* ig) {
         return Physics2D::CapsuleCastAll(o, {0.8f, 1.6f}, CapsuleDirection2D::Vertical, 0.0f, d, dist, m, ig);
     }},
    {"HorizontalCapsule", 1.0f,
     [](glm::vec2 o, glm::vec2 d, float dist, uint32_t m, const Rigidbody2D* ig) {
         // Lying along x, the capsule reaches ahead by half its full length, round caps included:
         // 2.0 / 2 = 1.0.
         return Physics2D::CapsuleCast(o, {2.0f, 0.5f}, CapsuleDirection2D::Horizontal, 0.0f, d, dist, m, ig);
     },
     [](glm::vec2 o, glm::vec2 d, float dist, uint32_t m, const Rigidbody2D* ig) {
         return Physics2D::CapsuleCastAll(o, {2.0f, 0.5f}, CapsuleDirection2D::Horizontal, 0.0f, d, dist, m, ig);
     }},
};

// Each scenario changes one thing about the plain hit: the wall, the arguments of the cast, or
// which body it ignores.
enum class Scenario { Hit, MissAway, MissShort, StartInside, MaskExcludes, MaskIncludes, Trigger, Disabled, IgnoreBody, IgnoreOtherBody };

struct ScenarioCase {
    const char* name;
    Scenario scenario;
    bool expectHit;
};

const ScenarioCase kScenarios[] = {
    {"Hit", Scenario::Hit, true},
    {"MissAway", Scenario::MissAway, false},
    {"MissShort", Scenario::MissShort, false},
    {"StartInside", Scenario::StartInside, true},
    {"MaskExcludes", Scenario::MaskExcludes, false},
    {"MaskIncludes", Scenario::MaskIncludes, true},
    {"Trigger", Scenario::Trigger, true},
    {"Disabled", Scenario::Disabled, false},
    {"IgnoreBody", Scenario::IgnoreBody, false},
    {"IgnoreOtherBody", Scenario::IgnoreOtherBody, true},
};

// The parameter pairs one kind of cast with one scenario, so a failing test names both.
class CastTest : public ::testing::TestWithParam<std::tuple<CastKind, ScenarioCase>> {
protected:
    // Layers::Reset is static and not tied to the fixture's engine; calling it before each test
    // keeps layer settings of an earlier test out of this one.
    void SetUp() override { Layers::Reset(); }
    Engine engine;
};

// The wall's near face is x = 4.5, spanning y -1..1.
TEST_P(CastTest, FirstAndAllHitsFollowTheScenario) {
    const auto& [kind, sc] = GetParam();
    BoxCollider2D* wall = StaticBox("Wall", {5.0f, 0.0f}, {1.0f, 2.0f}, kWallLayer);
    Rigidbody2D* wallBody = nullptr;
    Rigidbody2D* otherBody = nullptr;
    if (sc.scenario == Scenario::IgnoreBody || sc.scenario == Scenario::IgnoreOtherBody) {
        // Only the two ignore scenarios give the wall a body. In the others wallBody stays null,
        // and the rigidbody check below then expects a hit without a body.
        wallBody = wall->GetGameObject()->AddComponent<Rigidbody2D>();
        // A static body is not moved by gravity and leaves the wall's face at x 4.5.
        wallBody->SetBodyType(RigidbodyType2D::Static);
        // This body has no collider and stands behind the origin, so ignoring it must leave the
        // hit on the wall as it was.
        otherBody = At("Other", {-10.0f, 0.0f})->AddComponent<Rigidbody2D>();
    }
    if (sc.scenario == Scenario::Trigger) wall->isTrigger = true;
    if (sc.scenario == Scenario::Disabled) wall->SetEnabled(false);

    glm::vec2 origin{0.0f, 0.0f};
    glm::vec2 dir{1.0f, 0.0f};
    float distance = 10.0f;
    uint32_t mask = Physics2D::kAllLayers;
    const Rigidbody2D* ignore = nullptr;
    switch (sc.scenario) {
    case Scenario::MissAway: dir = {-1.0f, 0.0f}; break;
    // Ends 0.1 short of the wall for every shape: the ray stops at x 4.4, and so does the front of
    // the box after travelling 3.9.
    case Scenario::MissShort: distance = 4.5f - kind.reach - 0.1f; break;
    // Puts the front of the shape at x 4.7, 0.2 inside the wall. The ray then starts at 4.7,
    // within the wall, while the box starts at 4.2 with its centre still outside.
    case Scenario::StartInside: origin = {4.5f - kind.reach + 0.2f, 0.0f}; break;
    case Scenario::MaskExcludes: mask = ~(1u << kWallLayer); break;
    case Scenario::MaskIncludes: mask = 1u << kWallLayer; break;
    case Scenario::IgnoreBody: ignore = wallBody; break;
    case Scenario::IgnoreOtherBody: ignore = otherBody; break;
    // Hit, Trigger and Disabled use the plain cast; the last two have already changed the wall
    // above.
    default: break;
    }

    const RaycastHit2D first = kind.first(origin, dir, distance, mask, ignore);
    const std::vector<RaycastHit2D> all = kind.all(origin, dir, distance, mask, ignore);
    // Asserted rather than expected, because the checks below read all[0] and the fields of a real
    // hit.
    ASSERT_EQ(static_cast<bool>(first), sc.expectHit);
    ASSERT_EQ(all.size(), sc.expectHit ? 1u : 0u);
    if (!sc.expectHit) return;

    EXPECT_EQ(first.collider.Get(), wall);
    EXPECT_EQ(first.Object(), wall->GetGameObject());
    EXPECT_EQ(first.rigidbody.Get(), wallBody);
    EXPECT_EQ(all[0].collider.Get(), wall);
    EXPECT_NEAR(all[0].distance, first.distance, 1e-6f);
    if (sc.scenario == Scenario::StartInside) {
        // An overlap at the start is reported as exactly zero, not as a small or negative
        // distance, so this comparison has no tolerance.
        EXPECT_EQ(first.distance, 0.0f);
        EXPECT_EQ(first.fraction, 0.0f);
        // The wall's closest point to the cast centre (the centre itself when it is inside the wall).
        EXPECT_NEAR(first.point.x, std::max(4.5f, origin.x), kEps);
        EXPECT_NEAR(first.point.y, 0.0f, kEps);
        EXPECT_NEAR(first.normal.x, -1.0f, kEps);
    } else {
        // The distance is how far the shape's centre travels, not how far the touched point is
        // from the origin. For the circle that is 4.5 - 0.5 = 4.0, and the fraction is 4.0 / 10 =
        // 0.4.
        const float expected = 4.5f - kind.reach;
        EXPECT_NEAR(first.distance, expected, kEps);
        EXPECT_NEAR(first.fraction, expected / distance, kEps);
        EXPECT_NEAR(first.point.x, 4.5f, kEps);
        // A flat side meets the wall along a stretch, and any point of it is a fair answer. So y
        // is only bounded, by half the height of the tallest shape, 1.6 / 2.
        EXPECT_LE(std::abs(first.point.y), 0.8f + kEps);
        EXPECT_NEAR(first.normal.x, -1.0f, kEps);
        EXPECT_NEAR(first.normal.y, 0.0f, kEps);
        // The centroid is the centre of the shape at the moment of contact, which lies short of
        // the touched point by the reach.
        EXPECT_NEAR(first.centroid.x, origin.x + expected, kEps);
    }
}

// Six kinds times ten scenarios make 60 tests, named like Box_MissShort.
INSTANTIATE_TEST_SUITE_P(Kinds, CastTest, ::testing::Combine(::testing::ValuesIn(kCastKinds), ::testing::ValuesIn(kScenarios)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// Needs only the kind of cast; every kind gets the same five boxes.
class CastSortTest : public ::testing::TestWithParam<CastKind> {
protected:
    void SetUp() override { Layers::Reset(); }
    Engine engine;
};

// Equal distances go by creation order, whichever collider sits higher.
TEST_P(CastSortTest, AllHitsSortByDistanceThenCreationOrder) {
    const CastKind& kind = GetParam();
    // Created first but furthest away, with its face at x 8.5, so an answer in plain creation
    // order would fail. Near is made fourth and has to come first, at 2.5.
    BoxCollider2D* far = StaticBox("Far", {9.0f, 0.0f}, {1.0f, 2.0f});
    // Upper covers y -0.5 to 1.5 and Lower -1.5 to 0.5. Both have their face at x 4.5 and both lie
    // across y 0, so every shape meets them at the same distance.
    BoxCollider2D* upper = StaticBox("Upper", {5.0f, 0.5f}, {1.0f, 2.0f});
    BoxCollider2D* lower = StaticBox("Lower", {5.0f, -0.5f}, {1.0f, 2.0f});
    BoxCollider2D* near = StaticBox("Near", {3.0f, 0.0f}, {1.0f, 2.0f});
    BoxCollider2D* lowerTwin = StaticBox("LowerTwin", {5.0f, -0.5f}, {1.0f, 2.0f}); // same place as Lower, younger

    auto hits = kind.all({0.0f, 0.0f}, {1.0f, 0.0f}, 20.0f, Physics2D::kAllLayers, nullptr);
    ASSERT_EQ(hits.size(), 5u);
    const std::vector<Collider2D*> expected{near, upper, lower, lowerTwin, far};
    for (size_t i = 0; i < hits.size(); ++i) EXPECT_EQ(hits[i].collider.Get(), expected[i]) << "hit " << i;
    // The slack is for boxes that count as equally far, whose distances may differ by rounding.
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_LE(hits[i - 1].distance, hits[i].distance + 1e-5f);
    EXPECT_EQ(kind.first({0.0f, 0.0f}, {1.0f, 0.0f}, 20.0f, Physics2D::kAllLayers, nullptr).collider.Get(), near);

    // Starting inside three of them: all at distance 0, oldest first, then the rest by distance.
    auto inside = kind.all({5.0f, 0.0f}, {1.0f, 0.0f}, 20.0f, Physics2D::kAllLayers, nullptr);
    // Near is not among them: it ends at x 3.5, and even the longest shape, the horizontal
    // capsule, reaches back only to 5 - 1 = 4.
    ASSERT_EQ(inside.size(), 4u);
    EXPECT_EQ(inside[0].collider.Get(), upper);
    EXPECT_EQ(inside[1].collider.Get(), lower);
    EXPECT_EQ(inside[2].collider.Get(), lowerTwin);
    EXPECT_EQ(inside[3].collider.Get(), far);
    EXPECT_EQ(kind.first({5.0f, 0.0f}, {1.0f, 0.0f}, 20.0f, Physics2D::kAllLayers, nullptr).collider.Get(), upper);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CastSortTest, ::testing::ValuesIn(kCastKinds), kftest::CaseName());

// ---- overlaps ----------------------------------------------------------------------------------------------

struct OverlapKind {
    const char* name;
    std::function<Collider2D*(glm::vec2 at, uint32_t mask, const Rigidbody2D* ignore)> first;
    std::function<std::vector<Collider2D*>(glm::vec2 at, uint32_t mask, const Rigidbody2D* ignore)> all;
    // Used to place the shape just touching A or just clear of it, so it has to match the sizes in
    // the lambdas.
    float reach; // how far the shape reaches from its centre along x
};

const OverlapKind kOverlapKinds[] = {
    {"Point", [](glm::vec2 p, uint32_t m, const Rigidbody2D* ig) { return Physics2D::OverlapPoint(p, m, ig); },
     [](glm::vec2 p, uint32_t m, const Rigidbody2D* ig) { return Physics2D::OverlapPointAll(p, m, ig); }, 0.0f},
    {"Box", [](glm::vec2 p, uint32_t m, const Rigidbody2D* ig) { return Physics2D::OverlapBox(p, {1.0f, 1.0f}, 0.0f, m, ig); },
     [](glm::vec2 p, uint32_t m, const Rigidbody2D* ig) { return Physics2D::OverlapBoxAll(p, {1.0f, 1.0f}, 0.0f, m, ig); }, 0.5f},
    {"Circle", [](glm::vec2 p, uint32_t m, const Rigidbody2D* ig) { return Physics2D::OverlapCircle(p, 0.5f, m, ig); },
     [](glm::vec2 p, uint32_t m, const Rigidbody2D* ig) { return Physics2D::OverlapCircleAll(p, 0.5f, m, ig); }, 0.5f},
    {"Capsule",
     [](glm::vec2 p, uint32_t m, const Rigidbody2D* ig) {
         // Half the length of 2.0 lies on each side of the centre, which gives the reach of 1.0
         // below.
         return Physics2D::OverlapCapsule(p, {2.0f, 0.5f}, CapsuleDirection2D::Horizontal, 0.0f, m, ig);
     },
     [](glm::vec2 p, uint32_t m, const Rigidbody2D* ig) {
         return Physics2D::OverlapCapsuleAll(p, {2.0f, 0.5f}, CapsuleDirection2D::Horizontal, 0.0f, m, ig);
     },
     1.0f},
};

class OverlapTest : public ::testing::TestWithParam<OverlapKind> {
protected:
    void SetUp() override { Layers::Reset(); }
    Engine engine;
};

TEST_P(OverlapTest, FindsWhatTheShapeTouchesInCreationOrder) {
    const OverlapKind& kind = GetParam();
    BoxCollider2D* a = StaticBox("A", {5.0f, 0.0f}, {1.0f, 2.0f}, kWallLayer);
    BoxCollider2D* b = StaticBox("B", {5.2f, 0.0f}, {1.0f, 2.0f});
    // Shares A's place exactly, so if disabled colliders were counted it would turn up in every
    // result that holds A.
    BoxCollider2D* off = StaticBox("Off", {5.0f, 0.0f}, {1.0f, 2.0f});
    off->SetEnabled(false);
    // The body is added after its collider, and the query that ignores it below must still connect
    // the two.
    auto* body = b->GetGameObject()->AddComponent<Rigidbody2D>();
    body->SetBodyType(RigidbodyType2D::Kinematic);

    // The front of the shape is at x 4.55: 0.05 inside A, which starts at 4.5, and 0.15 short of
    // B, which starts at 4.7.
    const glm::vec2 touching{4.5f - kind.reach + 0.05f, 0.0f}; // reaches A only
    const glm::vec2 inBoth{5.0f, 0.0f};
    // Here the front is at x 4.45, 0.05 short of A.
    const glm::vec2 clear{4.5f - kind.reach - 0.05f, 0.0f};

    EXPECT_EQ(kind.first(touching, Physics2D::kAllLayers, nullptr), a);
    EXPECT_EQ(kind.all(inBoth, Physics2D::kAllLayers, nullptr), (std::vector<Collider2D*>{a, b}));
    EXPECT_EQ(kind.first(clear, Physics2D::kAllLayers, nullptr), nullptr);
    EXPECT_TRUE(kind.all(clear, Physics2D::kAllLayers, nullptr).empty());
    // A is on kWallLayer and B on layer 0, so taking that one bit out of the mask leaves B alone.
    EXPECT_EQ(kind.all(inBoth, ~(1u << kWallLayer), nullptr), (std::vector<Collider2D*>{b}));
    EXPECT_EQ(kind.all(inBoth, Physics2D::kAllLayers, body), (std::vector<Collider2D*>{a}));
    b->isTrigger = true;
    // Triggers count for overlaps just as they do for casts.
    EXPECT_EQ(kind.first(inBoth, ~(1u << kWallLayer), nullptr), b);
}

INSTANTIATE_TEST_SUITE_P(Kinds, OverlapTest, ::testing::ValuesIn(kOverlapKinds), kftest::CaseName());

// ---- colliders changed at run time -----------------------------------------------------------------------

class ColliderChangeTest : public ::testing::Test {
protected:
    void SetUp() override { Layers::Reset(); }
    Engine engine;
};

// No step runs between the change and the query.
TEST_F(ColliderChangeTest, SizeAndOffsetChangesCountAtOnce) {
    struct Case {
        const char* name;
        std::function<Collider2D*()> make;
        std::function<void(Collider2D*)> change;
        // Distances of a ray from the origin along +x, before and after the change. A box 3 wide
        // at x 5 has its face at 5 - 1.5 = 3.5, and an offset of -2 brings the face of a unit box
        // to 2.5.
        float before, after;
    };
    const Case cases[] = {
        {"BoxSize", [] { return StaticBox("c", {5.0f, 0.0f}, {1.0f, 1.0f}); },
         [](Collider2D* c) { static_cast<BoxCollider2D*>(c)->size = {3.0f, 1.0f}; }, 4.5f, 3.5f},
        {"CircleRadius",
         [] {
             auto* c = At("c", {5.0f, 0.0f})->AddComponent<CircleCollider2D>();
             c->radius = 0.5f;
             return c;
         },
         [](Collider2D* c) { static_cast<CircleCollider2D*>(c)->radius = 2.0f; }, 4.5f, 3.0f},
        {"CapsuleSize",
         [] {
             auto* c = At("c", {5.0f, 0.0f})->AddComponent<CapsuleCollider2D>();
             c->size = {1.0f, 2.0f};
             return c;
         },
         [](Collider2D* c) { static_cast<CapsuleCollider2D*>(c)->size = {2.0f, 4.0f}; }, 4.5f, 4.0f},
        {"CapsuleDirection",
         [] {
             auto* c = At("c", {5.0f, 0.0f})->AddComponent<CapsuleCollider2D>();
             // Both directions give 3.5: lying flat the capsule reaches half its length of 3, and
             // upright it is a circle 3 across. The case holds that the turn leaves this distance
             // alone.
             c->size = {3.0f, 1.0f};
             return c;
         },
         [](Collider2D* c) { static_cast<CapsuleCollider2D*>(c)->direction = CapsuleDirection2D::Horizontal; }, 3.5f, 3.5f},
        {"Offset", [] { return StaticBox("c", {5.0f, 0.0f}, {1.0f, 1.0f}); }, [](Collider2D* c) { c->offset = {-2.0f, 0.0f}; },
         4.5f, 2.5f},
        {"ObjectMoved", [] { return StaticBox("c", {5.0f, 0.0f}, {1.0f, 1.0f}); },
         [](Collider2D* c) { c->GetGameObject()->GetTransform().SetPosition({7.0f, 0.0f, 0.0f}); }, 4.5f, 6.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Collider2D* collider = c.make();
        // This query comes before the change on purpose: anything the queries remember about the
        // collider is then from its old shape.
        ASSERT_NEAR(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}).distance, c.before, kEps);
        c.change(collider);
        EXPECT_NEAR(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}).distance, c.after, kEps);
        // Every case puts its collider around x 5, so one left behind would be hit by the next
        // case's ray. The query after it checks that the world is empty again.
        engine.DestroyImmediate(collider->GetGameObject());
        EXPECT_FALSE(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}));
    }
}

TEST_F(ColliderChangeTest, NegativeXScaleMirrorsTheOffset) {
    struct Case {
        const char* name;
        float ownScaleX, parentScaleX;
        // Own scale applies to the offset only and the parent's to both: 5 - 1 = 4 for the child's
        // own mirror, -(5 + 1) = -6 for the parent's, and 5 - 2 * 1 = 3 for an own scale of -2.
        float expectedCentreX;
    };
    // A child at local x 5 with offset +1: mirrored by its own scale, the offset flips; by its parent's,
    // the whole child flips to the other side.
    const Case cases[] = {
        {"Plain", 1.0f, 1.0f, 6.0f},
        {"OwnMirror", -1.0f, 1.0f, 4.0f},
        {"ParentMirror", 1.0f, -1.0f, -6.0f},
        {"BothMirror", -1.0f, -1.0f, -4.0f},
        {"OwnMirrorScaled", -2.0f, 1.0f, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = GameObject::Create("parent");
        parent->GetTransform().SetLocalScale({c.parentScaleX, 1.0f, 1.0f});
        GameObject* child = GameObject::Create("child", parent);
        child->GetTransform().SetLocalPosition({5.0f, 0.0f, 0.0f});
        child->GetTransform().SetLocalScale({c.ownScaleX, 1.0f, 1.0f});
        auto* box = child->AddComponent<BoxCollider2D>();
        box->size = {1.0f, 1.0f};
        box->offset = {1.0f, 0.0f};

        // A mirrored box keeps a positive width, hence the absolute value: an own scale of -2
        // gives a half width of 1, and the ray then hits at 3 - 1 = 2.
        const float halfWidth = 0.5f * std::abs(c.ownScaleX * c.parentScaleX);
        EXPECT_NEAR(box->Bounds().Center().x, c.expectedCentreX, kEps);
        EXPECT_NEAR(box->Bounds().Extents().x, halfWidth, kEps);
        // The ray looks to the side where the box should be, as a mirroring parent puts it at
        // negative x.
        const glm::vec2 dir{c.expectedCentreX > 0 ? 1.0f : -1.0f, 0.0f};
        EXPECT_NEAR(Physics2D::Raycast({0.0f, 0.0f}, dir).distance, std::abs(c.expectedCentreX) - halfWidth, kEps);
        engine.DestroyImmediate(parent);
    }
}

TEST_F(ColliderChangeTest, HitsLeadBackToTheObjectAndItsComponents) {
    GameObject* fighter = At("Fighter", {0.0f, 0.0f});
    // The body sits on the parent and the collider on the child, so the hit has to name the child
    // as its object and the parent's component as its body.
    auto* body = fighter->AddComponent<Rigidbody2D>();
    GameObject* hitbox = GameObject::Create("HitBox", fighter);
    hitbox->GetTransform().SetLocalPosition({3.0f, 0.0f, 0.0f});
    auto* box = hitbox->AddComponent<BoxCollider2D>();

    const RaycastHit2D hit = Physics2D::Raycast({10.0f, 0.0f}, {-1.0f, 0.0f});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider.Get(), box);
    EXPECT_EQ(hit.Object(), hitbox);
    EXPECT_EQ(hit.rigidbody.Get(), body);
    EXPECT_EQ(hit.collider->AttachedRigidbody(), body);
    EXPECT_EQ(hit.Object()->GetComponentInParent<Rigidbody2D>(), body);
    EXPECT_EQ(body->AttachedColliders(), (std::vector<Collider2D*>{box}));

    // Destroyed, the collider is gone from queries and old hits read as null.
    engine.DestroyImmediate(hitbox);
    // The hit was taken before the object was destroyed; it tests false now because its collider
    // no longer reads as alive.
    EXPECT_FALSE(hit);
    EXPECT_FALSE(Physics2D::Raycast({10.0f, 0.0f}, {-1.0f, 0.0f}));
}

// Taken off its body and hung back under it, a collider finds the body again at once.
TEST_F(ColliderChangeTest, AColliderHungBackUnderItsBodyIsAttachedAgain) {
    GameObject* fighter = At("Fighter", {0.0f, 0.0f});
    auto* body = fighter->AddComponent<Rigidbody2D>();
    GameObject* hitbox = GameObject::Create("HitBox", fighter);
    auto* box = hitbox->AddComponent<BoxCollider2D>();
    // Asking for the body before the first move matters: an answer remembered here would show up
    // as a stale one in the checks that follow.
    ASSERT_EQ(box->AttachedRigidbody(), body);

    hitbox->SetParent(nullptr);
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);
    hitbox->SetParent(fighter);
    EXPECT_EQ(box->AttachedRigidbody(), body);
}

// A zero or NaN direction and a negative or NaN length leave nothing to travel along, so a query
// that starts clear of the box finds nothing.
TEST_F(ColliderChangeTest, BadQueryInputFindsOnlyWhatTheShapeAlreadyTouches) {
    BoxCollider2D* box = StaticBox("Box", {5.0f, 0.0f}, {1.0f, 1.0f});
    EXPECT_FALSE(Physics2D::Raycast({0.0f, 0.0f}, {0.0f, 0.0f}, 100.0f));
    EXPECT_FALSE(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, -3.0f));
    EXPECT_FALSE(Physics2D::Raycast({0.0f, 0.0f}, {NAN, 0.0f}, 100.0f));
    EXPECT_FALSE(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, NAN));
    // The same zero direction from the centre of the box does hit, since the start already
    // overlaps it.
    EXPECT_EQ(Physics2D::Raycast({5.0f, 0.0f}, {0.0f, 0.0f}, 100.0f).collider.Get(), box);
    // An endless ray still hits, and an unnormalised direction gives true distances.
    EXPECT_NEAR(Physics2D::Raycast({0.0f, 0.0f}, {3.0f, 0.0f}).distance, 4.5f, kEps);
}

} // namespace
