/*
 * Lets game code read and change one body whether or not it is in the physics world. Setters store
 * the value in the component and pass it on at once when there is a world or a Box2D body to take
 * it. Getters prefer the live body and otherwise fall back on the kept velocity or the transform.
 * Angles are degrees here and radians in Box2D, so they are converted at each crossing.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/data/ComponentRegistry.h"

#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

KF_REGISTER_COMPONENT(Rigidbody2D)

namespace {
bool Finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// A NaN would poison the whole Box2D world, so bad numbers stop here.
bool Checked(bool ok, const Rigidbody2D& body, const char* what) {
    if (!ok) Log::Error("physics: '", body.Name(), "' ignored ", what, " that is not a finite number");
    return ok;
}
} // namespace

// The world lists bodies by raw pointer, so one that is still listed has to leave before its
// memory goes.
Rigidbody2D::~Rigidbody2D() {
    if (mWorld) mWorld->Unregister(this);
}

void Rigidbody2D::OnEnable() { PhysicsWorld::Get().Register(this); }

void Rigidbody2D::OnDisable() {
    if (mWorld) mWorld->Unregister(this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    bodyType = type;
    if (mWorld) mWorld->ApplyBodySettings(*this);
    // Tested after the settings are applied, so a mass that is stale by then is brought up to date
    // in the same call.
    if (mWorld && mMassDirty) mWorld->ApplyMass(*this);
}

void Rigidbody2D::SetMass(float value) {
    if (!Checked(std::isfinite(value), *this, "a mass")) return;
    mass = value;
    if (mWorld) mWorld->ApplyMass(*this);
}

void Rigidbody2D::SetGravityScale(float value) {
    if (!Checked(std::isfinite(value), *this, "a gravity scale")) return;
    gravityScale = value;
    if (mWorld) mWorld->ApplyBodySettings(*this);
}

void Rigidbody2D::SetFixedRotation(bool value) {
    fixedRotation = value;
    if (mWorld) {
        mWorld->ApplyBodySettings(*this);
        if (mMassDirty) mWorld->ApplyMass(*this);
    }
}

glm::vec2 Rigidbody2D::Velocity() const {
    if (!mBody) return mVelocity;
    const b2Vec2 v = mBody->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(glm::vec2 velocity) {
    if (!Checked(Finite(velocity), *this, "a velocity")) return;
    mVelocity = velocity;
    if (mBody) mBody->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

float Rigidbody2D::AngularVelocity() const {
    return mBody ? glm::degrees(mBody->GetAngularVelocity()) : mAngularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!Checked(std::isfinite(degreesPerSecond), *this, "an angular velocity")) return;
    mAngularVelocity = degreesPerSecond;
    if (mBody) mBody->SetAngularVelocity(glm::radians(degreesPerSecond));
}

void Rigidbody2D::AddForce(glm::vec2 force, ForceMode2D mode) {
    if (!Checked(Finite(force), *this, "a force")) return;
    // Outside the world a force is dropped, not kept for later as a velocity is.
    if (!mBody) return;
    // The mass has to be current before an impulse is turned into a velocity change.
    if (mMassDirty && mWorld) mWorld->ApplyMass(*this);
    // An impulse of 6 on a dynamic body of mass 2 adds 3 to its speed at once, while a force is
    // gathered until the next step.
    if (mode == ForceMode2D::Impulse) mBody->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
    else mBody->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
}

glm::vec2 Rigidbody2D::Position() const {
    if (mBody) {
        const b2Vec2 p = mBody->GetPosition();
        return {p.x, p.y};
    }
    const glm::vec3 p = GetGameObject()->GetTransform().Position();
    return {p.x, p.y};
}

float Rigidbody2D::Rotation() const {
    if (mBody) return glm::degrees(mBody->GetAngle());
    // Turns the local x axis into world space and measures its angle in the xy plane: a quarter
    // turn about z gives (0, 1), so 90. This result stays within -180..180, while a live body's
    // angle keeps counting past a full turn.
    const glm::vec3 x = GetGameObject()->GetTransform().Rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    return glm::degrees(std::atan2(x.y, x.x));
}

void Rigidbody2D::SetPosition(glm::vec2 position) {
    if (!Checked(Finite(position), *this, "a position")) return;
    Transform& t = GetGameObject()->GetTransform();
    const glm::vec3 current = t.Position();
    // Physics has no z, so the object keeps its own depth.
    t.SetPosition(glm::vec3(position, current.z));
    if (mBody) {
        mBody->SetTransform(b2Vec2(position.x, position.y), mBody->GetAngle());
        // Comes last, so that the stamp is taken once the transform and the body both stand at the
        // new position.
        mStamp.Refresh(GetGameObject());
    }
}

std::vector<Collider2D*> Rigidbody2D::AttachedColliders() const {
    std::vector<Collider2D*> out;
    if (!mWorld) return out;
    // Looks through every collider in the world, so the cost grows with the world and not with
    // this body; the result is in creation order.
    for (Collider2D* c : mWorld->Colliders())
        if (c->AttachedRigidbody() == this) out.push_back(c);
    return out;
}

} // namespace engine
