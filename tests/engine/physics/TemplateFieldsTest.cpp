/*
 * Builds one object tree from template text and checks that its fields reach the live physics
 * components, then that a wrongly typed field is reported by its path. The layer is named before
 * the template is parsed, since the text refers to it by that name. Physics and picking rays then
 * probe the tree, so the test covers entry into the world as well as the stored values.
 */
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "engine/data/Template.h"
#include "engine/physics/Picking.h"

using namespace engine;
using namespace physics_test;

namespace {

TEST(PhysicsTemplateTest, ComponentsComeFromTemplatesWithTheirFields) {
    Layers::Reset();
    Layers::SetName(8, "PLAYER");
    Engine engine;
    auto tpl = Template::FromText(R"({
      "name": "Fighter", "layer": "PLAYER", "transform": {"position": [2, 3, 0]},
      "components": [
        {"type": "Rigidbody2D", "bodyType": 1, "mass": 70, "gravityScale": 0.5, "fixedRotation": true},
        {"type": "CapsuleCollider2D", "size": [0.5, 2], "direction": 0, "offset": [0, 1], "friction": 0}
      ],
      "children": [
        {"name": "HitBox", "components": [{"type": "BoxCollider2D", "size": [1, 0.5], "isTrigger": true}]},
        {"name": "Marker", "components": [{"type": "CircleCollider2D", "radius": 0.25, "enabled": false}]},
        {"name": "Pick", "components": [{"type": "PickableBox", "center": [0, 1, 0], "size": [1, 2, 1]}]}
      ]})");
    ASSERT_TRUE(tpl);
    std::vector<TemplateError> errors;
    GameObject* root = tpl->Instantiate(nullptr, &errors);
    ASSERT_TRUE(root);
    ASSERT_TRUE(errors.empty()) << errors.front().Text();

    auto* body = root->GetComponent<Rigidbody2D>();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->BodyType(), RigidbodyType2D::Kinematic);
    EXPECT_EQ(body->Mass(), 70.0f);
    EXPECT_EQ(body->GravityScale(), 0.5f);
    EXPECT_TRUE(body->FixedRotation());
    EXPECT_TRUE(body->IsSimulated());

    auto* capsule = root->GetComponent<CapsuleCollider2D>();
    ASSERT_TRUE(capsule);
    EXPECT_EQ(capsule->size, glm::vec2(0.5f, 2.0f));
    EXPECT_EQ(capsule->friction, 0.0f);
    // Root y 3 plus offset 1 puts the centre at y 4.
    EXPECT_NEAR(capsule->Bounds().Center().y, 4.0f, 1e-5f);
    auto* hitBox = root->Find("HitBox")->GetComponent<BoxCollider2D>();
    EXPECT_TRUE(hitBox->isTrigger);
    // HitBox has no body of its own, so its collider belongs to the parent's.
    EXPECT_EQ(hitBox->AttachedRigidbody(), body);
    EXPECT_FALSE(root->Find("Marker")->GetComponent<CircleCollider2D>()->IsInWorld());

    // Everything landed in the world: the ray from above meets the capsule first (its top is at y 5).
    const RaycastHit2D hit = Physics2D::Raycast({2.0f, 10.0f}, {0.0f, -1.0f}, 20.0f, 1u << 8);
    // The mask 1u << 8 selects the layer named PLAYER above. The HitBox top is only at y 3.25 (3 +
    // 0.5 / 2), below the capsule's.
    EXPECT_EQ(hit.collider.Get(), capsule);
    // The two are the capsule and the HitBox trigger; the disabled Marker circle does not count.
    EXPECT_EQ(body->AttachedColliders().size(), 2u);
    // Pick's centre offset of 1 puts its box around (2, 4, 0), straight in the path of this ray
    // along z.
    EXPECT_EQ(Picking::Raycast({2.0f, 4.0f, -10.0f}, {0.0f, 0.0f, 1.0f}).object.Get(), root->Find("Pick"));

    // A bad value is a template error naming the field.
    auto bad = Template::FromText(R"({"components": [{"type": "BoxCollider2D", "size": "wide"}]})", "Bad.json");
    const auto problems = bad->Check();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].Text().find("$.components[0].size"), std::string::npos);
}

} // namespace
