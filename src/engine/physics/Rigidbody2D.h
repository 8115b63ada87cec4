#pragma once
// A 2D rigid body. Colliders on its object and below it move with it. Moving its transform directly
// carries the body (synced before the next physics step); after each step the body's pose is written back
// to the transform. The serialised fields can be written directly (they are applied before the next step);
// the setters apply at once.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"
#include "engine/physics/TransformStamp.h"

class b2Body;

namespace engine {

class Collider2D;
class PhysicsWorld;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

class Rigidbody2D : public Component {
public:
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float mass = 1.0f;
    float gravityScale = 1.0f;
    bool fixedRotation = false;
    float linearDrag = 0.0f;
    float angularDrag = 0.05f;
    KF_FIELDS(Rigidbody2D, bodyType, mass, gravityScale, fixedRotation, linearDrag, angularDrag)

    ~Rigidbody2D() override;

    RigidbodyType2D BodyType() const { return bodyType; }
    void SetBodyType(RigidbodyType2D type);
    float Mass() const { return mass; }
    void SetMass(float value);
    float GravityScale() const { return gravityScale; }
    void SetGravityScale(float value);
    bool FixedRotation() const { return fixedRotation; }
    void SetFixedRotation(bool value);

    glm::vec2 Velocity() const;
    void SetVelocity(glm::vec2 velocity);
    // Degrees per second, counter-clockwise.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // Force acts over the next physics step; Impulse changes the velocity at once (by impulse / mass).
    void AddForce(glm::vec2 force, ForceMode2D mode = ForceMode2D::Force);

    // World position and angle (degrees) of the body.
    glm::vec2 Position() const;
    float Rotation() const;
    // Teleports the body and its transform now.
    void SetPosition(glm::vec2 position);

    // Enabled, on an active object and in the physics world.
    bool IsSimulated() const { return mBody != nullptr; }
    std::vector<Collider2D*> AttachedColliders() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    PhysicsWorld* mWorld = nullptr;
    b2Body* mBody = nullptr;
    TransformStamp mStamp;
    // Kept while the body is out of the world.
    glm::vec2 mVelocity{0.0f};
    float mAngularVelocity = 0.0f;
    // What the body was last given, to notice direct writes of the fields.
    RigidbodyType2D mAppliedType = RigidbodyType2D::Dynamic;
    float mAppliedMass = -1.0f;
    float mAppliedGravityScale = 1.0f;
    bool mAppliedFixedRotation = false;
    float mAppliedLinearDrag = 0.0f;
    float mAppliedAngularDrag = 0.0f;
    bool mMassDirty = true;
};

} // namespace engine
