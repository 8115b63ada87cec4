/*
 * Tests a world-space ray against a box kept in its object's local space, and has the box listed
 * with the picking service while it is enabled. Raycast carries the ray into local space and clips
 * it there against the three pairs of faces. The destructor and OnDisable both unregister, but
 * only while mPicking is set.
 */
#include "engine/physics/PickableBox.h"

#include "engine/data/ComponentRegistry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Picking.h"

namespace engine {

KF_REGISTER_COMPONENT(PickableBox)

PickableBox::~PickableBox() {
    if (mPicking) mPicking->Unregister(this);
}

void PickableBox::OnEnable() { Picking::Get().Register(this); }

void PickableBox::OnDisable() {
    if (mPicking) mPicking->Unregister(this);
}

std::optional<float> PickableBox::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance) const {
    const glm::mat4 toWorld = GetGameObject()->GetTransform().LocalToWorldMatrix();
    if (std::fabs(glm::determinant(toWorld)) < 1e-12f) return std::nullopt; // squashed flat: nothing to hit
    const glm::mat4 toLocal = glm::inverse(toWorld);
    // An affine map keeps the ray's parameter, so distances found locally are world distances.
    const glm::vec3 o = glm::vec3(toLocal * glm::vec4(origin, 1.0f));
    const glm::vec3 d = glm::vec3(toLocal * glm::vec4(direction, 0.0f));
    const glm::vec3 half = 0.5f * glm::abs(size);
    const glm::vec3 lo = center - half, hi = center + half;
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    // Each axis narrows the stretch enter..exit of the ray that lies inside the box. With the
    // default box, an unmoved object and a ray from z = -5 along +z, x and y pass as parallel and
    // z gives 4.5..5.5, so the result is 4.5.
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return std::nullopt;
            continue;
        }
        float t0 = (lo[i] - o[i]) / d[i];
        float t1 = (hi[i] - o[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
    }
    if (exit < 0.0f || enter > exit) return std::nullopt;
    const float t = std::max(enter, 0.0f);
    if (t > maxDistance) return std::nullopt;
    return t;
}

} // namespace engine
