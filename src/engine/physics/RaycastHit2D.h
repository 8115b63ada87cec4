#pragma once
// One result of a 2D cast: what was hit, where, and how far along the cast.
#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

struct RaycastHit2D {
    Ref<Collider2D> collider;
    Ref<Rigidbody2D> rigidbody; // the collider's body, null for a static collider
    glm::vec2 point{0.0f};      // on the collider's surface (its closest point when the cast started inside it)
    glm::vec2 normal{0.0f};     // surface normal at the point (against the cast when it started inside)
    glm::vec2 centroid{0.0f};   // centre of the cast shape when it touched
    float distance = 0.0f;      // along the cast, 0 when it started inside
    float fraction = 0.0f;      // distance / the cast's length

    explicit operator bool() const { return collider.Get() != nullptr; }
    GameObject* Object() const {
        Collider2D* c = collider.Get();
        return c ? c->GetGameObject() : nullptr;
    }
};

} // namespace engine
