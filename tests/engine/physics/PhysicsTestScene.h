/*
 * Puts named objects into the running engine's scene for the physics tests, with a position, a
 * layer and, where asked, a collider or a capsule on a body. The builders take no engine, so a
 * test constructs its Engine first and passes it only to the stepping helper.
 */
#pragma once
// Small builders for physics tests: every test makes its own Engine and scene.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace physics_test {

inline engine::GameObject* At(const std::string& name, glm::vec2 position, int layer = 0) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->GetTransform().SetPosition(glm::vec3(position, 0.0f));
    go->SetLayer(layer);
    return go;
}

// Has no Rigidbody2D, so no step moves it; a test that needs a body adds one to the box's object.
inline engine::BoxCollider2D* StaticBox(const std::string& name, glm::vec2 centre, glm::vec2 size, int layer = 0) {
    auto* box = At(name, centre, layer)->AddComponent<engine::BoxCollider2D>();
    box->size = size;
    return box;
}

inline engine::Rigidbody2D* CapsuleBody(const std::string& name, glm::vec2 centre, glm::vec2 size, float mass = 1.0f,
                                        int layer = 0) {
    engine::GameObject* go = At(name, centre, layer);
    auto* body = go->AddComponent<engine::Rigidbody2D>();
    body->mass = mass;
    // Contacts cannot tip the capsule over, so it stays upright.
    body->fixedRotation = true;
    auto* capsule = go->AddComponent<engine::CapsuleCollider2D>();
    capsule->size = size;
    return body;
}

// Runs whole physics steps: one 0.02 s frame is exactly one fixed step.
inline void Steps(engine::Engine& engine, int steps) {
    for (int i = 0; i < steps; ++i) engine.Tick(0.02);
}

} // namespace physics_test
