// World points set under parents: the exact round trip through a rotated, scaled parent, and a parent at
// zero scale (how fighters are hidden) giving finite positions rather than NaN.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(TransformTest, WorldPointsUnderAScaledParentRoundTripAndAZeroScaleOneStaysFinite) {
    Engine engine;
    GameObject* parent = GameObject::Create("Parent");
    Transform& p = parent->GetTransform();
    p.SetPosition(glm::vec3(2.0f, 1.0f, 0.0f));
    p.SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, 30.0f));
    p.SetLocalScale(glm::vec3(2.0f, 0.5f, 1.0f));
    GameObject* child = GameObject::Create("Child", parent);
    child->GetTransform().SetPosition(glm::vec3(5.0f, -1.0f, 3.0f));
    ExpectNear(child->GetTransform().Position(), glm::vec3(5.0f, -1.0f, 3.0f));

    // Hidden by scale 0 on x and y: every point of the child lands on the parent's axis; none is NaN.
    p.SetLocalScale(glm::vec3(0.0f, 0.0f, 1.0f));
    child->GetTransform().SetPosition(glm::vec3(7.0f, 3.0f, 4.0f));
    EXPECT_TRUE(Finite(child->GetTransform().LocalPosition()));
    ExpectNear(child->GetTransform().Position(), glm::vec3(2.0f, 1.0f, 4.0f));
    GameObject* prop = GameObject::Create("Prop", child);
    prop->SetParent(nullptr, true); // thrown out of a hidden hand: it keeps where it was
    EXPECT_TRUE(Finite(prop->GetTransform().Position()));
    ExpectNear(prop->GetTransform().Position(), glm::vec3(2.0f, 1.0f, 4.0f));
    p.SetLocalScale(glm::vec3(0.0f));
    prop->SetParent(child, true);
    EXPECT_TRUE(Finite(prop->GetTransform().LocalPosition()));
}

} // namespace
} // namespace engine
