// A collider's shape fields tell the queries' tree when they are written, so the tree compares one count
// instead of every collider's fields. These tests hold that every form of write counts at the very next
// query, and that the fields read and write JSON exactly as the plain values they hold.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/data/Json.h"
#include "PhysicsTestScene.h"

using namespace engine;
using namespace physics_test;

namespace {

// A ray along +x from the origin, 10 m long, finds nothing; each write brings the collider into it from far
// away with nothing else changing, in a world whose bounds are checked in turn and in one that uses the tree.
TEST(ShapeFieldTest, EveryFormOfWriteCountsAtTheNextQuery) {
    struct Case {
        const char* name;
        std::function<Collider2D*()> make;
        std::function<void(Collider2D*)> write;
    };
    const Case cases[] = {
        {"SizeGrownInPlace", [] { return StaticBox("c", {5.0f, 30.0f}, {1.0f, 1.0f}); },
         [](Collider2D* c) { static_cast<BoxCollider2D*>(c)->size += glm::vec2(0.0f, 60.0f); }},
        {"SizeCopiedFromAnother",
         [] {
             StaticBox("tall", {-50.0f, 60.0f}, {1.0f, 61.0f});
             return StaticBox("c", {5.0f, 30.0f}, {1.0f, 1.0f});
         },
         [](Collider2D* c) {
             auto* tall = Engine::I().FindObjectByName("tall")->GetComponent<BoxCollider2D>();
             static_cast<BoxCollider2D*>(c)->size = tall->size;
         }},
        {"OffsetMovedInPlace", [] { return StaticBox("c", {5.0f, 30.0f}, {1.0f, 1.0f}); },
         [](Collider2D* c) { c->offset -= glm::vec2(0.0f, 30.0f); }},
        {"RadiusScaledInPlace",
         [] {
             auto* circle = At("c", {5.0f, 30.0f})->AddComponent<CircleCollider2D>();
             circle->radius = 1.0f;
             return static_cast<Collider2D*>(circle);
         },
         [](Collider2D* c) { static_cast<CircleCollider2D*>(c)->radius *= 30.2f; }},
        {"DirectionTurned",
         [] {
             auto* capsule = At("c", {5.0f, 20.0f})->AddComponent<CapsuleCollider2D>();
             capsule->size = {41.0f, 1.0f};
             capsule->direction = CapsuleDirection2D::Horizontal;
             return static_cast<Collider2D*>(capsule);
         },
         [](Collider2D* c) { static_cast<CapsuleCollider2D*>(c)->direction = CapsuleDirection2D::Vertical; }},
    };
    for (const int bystanders : {20, 70})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(bystanders);
            Layers::Reset();
            Engine engine;
            for (int i = 0; i < bystanders; ++i) StaticBox("bystander", {-20.0f - 2.0f * static_cast<float>(i), 0.0f}, {1.0f, 1.0f});
            Collider2D* collider = c.make();
            ASSERT_FALSE(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 10.0f));
            c.write(collider);
            EXPECT_EQ(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 10.0f).collider.Get(), collider);
        }
}

// The same fields as plain values, to compare the JSON with.
struct PlainCapsule {
    glm::vec2 offset{0.0f};
    bool isTrigger = false;
    float friction = 0.4f;
    float bounciness = 0.0f;
    glm::vec2 size{0.5f, 1.0f};
    CapsuleDirection2D direction = CapsuleDirection2D::Vertical;
    KF_FIELDS(PlainCapsule, offset, isTrigger, friction, bounciness, size, direction)
};
struct PlainCircle {
    glm::vec2 offset{0.0f};
    bool isTrigger = false;
    float friction = 0.4f;
    float bounciness = 0.0f;
    float radius = 0.5f;
    KF_FIELDS(PlainCircle, offset, isTrigger, friction, bounciness, radius)
};

TEST(ShapeFieldTest, JsonIsThatOfThePlainValues) {
    Layers::Reset();
    Engine engine;
    auto* capsule = At("capsule", {0.0f, 0.0f})->AddComponent<CapsuleCollider2D>();
    capsule->offset = {0.25f, -1.5f};
    capsule->size = {0.1f, 3.0f};
    capsule->direction = CapsuleDirection2D::Horizontal;
    capsule->friction = 0.0f;
    const PlainCapsule plainCapsule{{0.25f, -1.5f}, false, 0.0f, 0.0f, {0.1f, 3.0f}, CapsuleDirection2D::Horizontal};
    EXPECT_EQ(ToJsonText(*capsule), ToJsonText(plainCapsule));
    EXPECT_EQ(DumpJson(ToJson(*capsule)), DumpJson(ToJson(plainCapsule)));
    auto* circle = At("circle", {0.0f, 0.0f})->AddComponent<CircleCollider2D>();
    circle->radius = 0.3f;
    EXPECT_EQ(ToJsonText(*circle), ToJsonText(PlainCircle{{0.0f, 0.0f}, false, 0.4f, 0.0f, 0.3f}));

    // Read back (as a template's fields are): the same values, the read counts as a write, and a bad value
    // is an error that leaves the field as it was.
    auto* back = At("back", {0.0f, 0.0f})->AddComponent<CapsuleCollider2D>();
    const uint64_t before = ShapeFieldEpoch();
    const Json written = ToJson(*capsule);
    JsonReader reader;
    ASSERT_TRUE(ReadJson(written.at("size"), back->size, reader));
    ASSERT_TRUE(ReadJson(written.at("direction"), back->direction, reader));
    ASSERT_TRUE(ReadJson(written.at("offset"), back->offset, reader));
    ASSERT_TRUE(ReadJson(written.at("friction"), back->friction, reader));
    EXPECT_GT(ShapeFieldEpoch(), before);
    EXPECT_EQ(ToJsonText(*back), ToJsonText(*capsule));
    JsonReader bad("$.radius");
    EXPECT_FALSE(ReadJson(Json("wide"), circle->radius, bad));
    EXPECT_EQ(bad.Error()->path, "$.radius");
    EXPECT_EQ(circle->radius, 0.3f);
}

} // namespace
