/*
 * Checks ray picking against boxes: first a table of rays through one fixed row of boxes, then a
 * pair of boxes that are disabled, enabled again, squashed and destroyed between picks. The
 * fixture builds the boxes and the static Picking calls find them without being handed a scene, so
 * the fixture's Engine has to be alive throughout.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/Picking.h"

using namespace engine;

namespace {

class PickingTest : public ::testing::Test {
protected:
    PickableBox* Box(const std::string& name, glm::vec3 position, glm::vec3 size, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform().SetPosition(position);
        go->SetLayer(layer);
        auto* box = go->AddComponent<PickableBox>();
        box->size = size;
        return box;
    }
    Engine engine;
};

TEST_F(PickingTest, TheNearestBoxAlongTheRayWins) {
    struct Case {
        const char* name;
        glm::vec3 origin, direction;
        float maxDistance;
        // One bit per layer: ~(1u << 3) leaves out layer 3 alone, which is where Near sits, so
        // rays along +z go on to the boxes behind it.
        uint32_t mask;
        const char* expected; // nullptr: nothing
        float distance;
    };
    // Boxes along +z: Near (z 5, 2 m deep) on layer 3, Far (z 10), Side off to x 4, Tilted at z 20 turned 45°
    // about y, Scaled at z 30 with local size 1 scaled by 4 along z.
    const Case cases[] = {
        {"Nearest", {0, 0, 0}, {0, 0, 1}, 100.0f, Picking::kAllLayers, "Near", 4.0f},
        {"UnitLengthNotNeeded", {0, 0, 0}, {0, 0, 7}, 100.0f, Picking::kAllLayers, "Near", 4.0f},
        {"MaskSkipsNear", {0, 0, 0}, {0, 0, 1}, 100.0f, ~(1u << 3), "Far", 9.5f},
        {"TooShort", {0, 0, 0}, {0, 0, 1}, 3.9f, Picking::kAllLayers, nullptr, 0.0f},
        {"Backwards", {0, 0, 0}, {0, 0, -1}, 100.0f, Picking::kAllLayers, nullptr, 0.0f},
        {"Inside", {0, 0, 5.5f}, {0, 0, 1}, 100.0f, Picking::kAllLayers, "Near", 0.0f},
        {"Sideways", {0, 0, 0}, {1, 0, 0}, 100.0f, Picking::kAllLayers, "Side", 3.5f},
        {"PastTheEdge", {0, 0.6f, 0}, {1, 0, 0}, 100.0f, Picking::kAllLayers, nullptr, 0.0f},
        {"TurnedBoxCorner", {0, 0, 15}, {0, 0, 1}, 100.0f, ~(1u << 3), "Tilted", 5.0f - 0.70710678f},
        {"ScaledBox", {0, 0, 25}, {0, 0, 1}, 100.0f, ~(1u << 3), "Scaled", 3.0f},
        {"ZeroDirection", {0, 0, 0}, {0, 0, 0}, 100.0f, Picking::kAllLayers, nullptr, 0.0f},
    };
    // Spans z 4 to 6: a ray from z 0 meets it at 4, so a reach of 3.9 misses, and a start at z 5.5
    // is inside and gives distance 0.
    Box("Near", {0, 0, 5}, {1, 1, 2}, 3);
    Box("Far", {0, 0, 10}, {1, 1, 1});
    Box("Side", {4, 0, 0}, {1, 1, 1});
    PickableBox* tilted = Box("Tilted", {0, 0, 20}, {1, 1, 1});
    // Turned by 45°, the unit box points an edge at the ray, half a diagonal (0.7071) before its
    // centre.
    tilted->GetGameObject()->GetTransform().SetEulerAngles({0, 45, 0});
    PickableBox* scaled = Box("Scaled", {0, 0, 30}, {1, 1, 1});
    // The half depth becomes 0.5 * 4 = 2, so the face is at z 28, 3 m from a start at z 25.
    scaled->GetGameObject()->GetTransform().SetLocalScale({1, 1, 4});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PickHit hit = Picking::Raycast(c.origin, c.direction, c.maxDistance, c.mask);
        if (!c.expected) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.object->Name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        // Distances are in world units whatever the length of the direction: {0, 0, 7} with
        // distance 4 means z 4, not 28. The zero direction never gets here, since its case expects
        // no hit.
        const glm::vec3 expectedPoint = c.origin + glm::normalize(c.direction) * c.distance;
        EXPECT_NEAR(glm::length(hit.point - expectedPoint), 0.0f, 1e-4f);
    }
}

TEST_F(PickingTest, TiesGoByCreationOrderAndDisabledBoxesAreSkipped) {
    PickableBox* first = Box("First", {0, 0, 5}, {1, 1, 1});
    PickableBox* second = Box("Second", {0, 0, 5}, {2, 2, 1});
    // Both front faces are at z 4.5, so only the creation order can separate them.
    auto all = Picking::RaycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].box.Get(), first);
    EXPECT_EQ(all[1].box.Get(), second);

    first->SetEnabled(false);
    EXPECT_EQ(Picking::Raycast({0, 0, 0}, {0, 0, 1}).box.Get(), second);
    second->GetGameObject()->SetActive(false);
    EXPECT_FALSE(Picking::Raycast({0, 0, 0}, {0, 0, 1}));
    first->SetEnabled(true);
    EXPECT_EQ(Picking::Raycast({0, 0, 0}, {0, 0, 1}).box.Get(), first);
    // A box squashed to nothing (a hidden model) cannot be picked.
    Ray ray;
    ray.origin = {0, 0, 0};
    ray.direction = {0, 0, 1};
    EXPECT_EQ(Picking::Raycast(ray).box.Get(), first);
    first->GetGameObject()->GetTransform().SetLocalScale({0, 0, 0});
    EXPECT_FALSE(Picking::Raycast({0, 0, 0}, {0, 0, 1}));
    engine.DestroyImmediate(first->GetGameObject());
    // Second still exists but its object is inactive, so the empty list also shows that inactive
    // boxes are not held in it.
    EXPECT_TRUE(Picking::Get().Boxes().empty());
}

} // namespace
