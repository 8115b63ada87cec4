#pragma once
// The fighter's contact with the 2D physics world: it owns the rigid body, answers the four probes the
// fighter runs each frame (on the ground, against a wall, touching the opponent, opponent within reach),
// walks the fighter by moving its transform, pushes it with impulses on timers, and places its shadow.
// Probes never see the fighter's own colliders. A big boss is always on the ground, never against a wall,
// never touching or reaching, and skips the per-frame work.
//
// It runs after the fighters in every frame (ExecutionOrder), so the brake and the push timers see the
// states the fighters have just entered.
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "data/tables/HitEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
class CapsuleCollider2D;
class GameObject;
} // namespace engine

class BaseCharacter;

class FighterPhysicController : public engine::Component {
public:
    static constexpr int kExecutionOrder = 30;
    static constexpr float ContactExtraWidth = 0.325f;
    static constexpr float WallExtraWidth = 0.1f;
    static constexpr float ReachLength = 1.75f;

    // Layers the opponent's body can be on (set in the template); the no-character layers join at Awake.
    uint32_t opponentLayerMask = 0;
    engine::Ref<engine::Rigidbody2D> rigidBody;
    engine::Ref<engine::GameObject> shadowObject;
    float maxHighShadow = 2.0f;
    float shadowMaxScale = 1.0f;
    engine::Ref<BaseCharacter> parent;

    KF_FIELDS(FighterPhysicController, opponentLayerMask, rigidBody, shadowObject, maxHighShadow, shadowMaxScale, parent)

    bool isGround = false;
    bool isHitWall = false;
    bool isHitOpponent = false;
    bool isHitAtkOpponent = false;
    bool canForceOnWall = false;
    glm::vec3 pointHitColOpponent{0.0f};
    bool mCanApplyForceOpponent = false;
    float mDurationForce = 0.0f;
    float mRunDeltaTime = 0.0f;
    float weightCharacter = 1.0f;
    float mExtraHeight = 0.05f;

    int ExecutionOrder() const override { return kExecutionOrder; }

    void SetWeightCharacter(float weight);
    bool CheckGround(const engine::CapsuleCollider2D& body);
    bool CheckHitWall(const engine::CapsuleCollider2D& body);
    bool CheckHitColOpponent(const engine::CapsuleCollider2D& body);
    bool CheckHitColAtkOpponent(const engine::CapsuleCollider2D& body);
    // Walking: only on the ground; the transform moves by direction x speed x the physics step.
    void OnMove(const glm::vec3& direction, float speed);
    void OnJump(const glm::vec2& velocity);
    // An attacker's push. Skipped while touching the opponent unless isSkipHitOpponent.
    void SetForce(const glm::vec2& direction, const ForceInfo& forceInfo, bool isSkipHitOpponent);
    // A victim's or blocker's push; `direction` points at the attacker.
    void SetForceHitted(const glm::vec2& direction, const HitEvent& hitEvent, bool isBlock);
    // Horizontal velocity to 0, vertical kept.
    void StopHorizontal();

protected:
    void Awake() override;
    void Update() override;

private:
    void StartPushTimer(float duration);
    void ApplyImpulse(const glm::vec2& impulse);
    uint32_t IgnoreMask() const;
    bool SkipsProbes() const;
};
