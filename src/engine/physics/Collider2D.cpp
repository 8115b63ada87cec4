/*
 * Links a collider to the physics world while it is enabled, and answers questions about its
 * attached body and world shape from two caches. Both are checked on read rather than cleared on
 * change: a stamp of the transform tells whether it moved or changed parents. Bounds and the point
 * queries go through WorldShape, so they share one rebuild.
 */
#include "engine/physics/Collider2D.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

Collider2D::~Collider2D() {
    if (mWorld) mWorld->Unregister(this);
}

void Collider2D::OnEnable() { PhysicsWorld::Get().Register(this); }

void Collider2D::OnDisable() {
    if (mWorld) mWorld->Unregister(this);
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
    const GameObject* object = GetGameObject();
    if (!object) return nullptr;
    // A collider that is not registered still needs an epoch to check its cache against, so it
    // looks for the existing world.
    const PhysicsWorld* world = mWorld ? mWorld : PhysicsWorld::Find();
    const uint64_t epoch = world ? world->BodyEpoch() : 0;
    // Refreshed ahead of the epoch test so the stamp is brought up to date either way; a mere move
    // does not change which body is nearest.
    const bool reparented = mAttachStamp.Refresh(object) == TransformStamp::Change::Reparented;
    if (reparented || epoch != mAttachEpoch) {
        mAttachEpoch = epoch;
        mAttached = nullptr;
        // The nearest body that is in the world; a disabled body is as good as none.
        for (const GameObject* o = object; o && !mAttached; o = o->Parent())
            for (const auto& component : o->Components()) {
                auto* rb = dynamic_cast<Rigidbody2D*>(component.get());
                if (rb && !rb->IsDestroyed() && rb->IsSimulated()) {
                    mAttached = rb;
                    break;
                }
            }
    }
    return mAttached;
}

const ConvexShape2D& Collider2D::WorldShape() const {
    const GameObject* object = GetGameObject();
    const bool moved = mShapeStamp.Refresh(object) != TransformStamp::Change::None;
    const ShapeParams params = Params();
    if (!mShapeValid || moved || params != mShapeParams || offset != mShapeOffset) {
        const Transform& t = object->GetTransform();
        Pose2D pose;
        const glm::vec3 centre = t.TransformPoint(glm::vec3(offset, 0.0f));
        pose.centre = {centre.x, centre.y};
        // The angle is read off the turned x axis: a quarter turn takes it to (0, 1), and atan2(1,
        // 0) gives pi/2.
        const glm::vec3 xAxis = t.Rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
        pose.angle = std::atan2(xAxis.y, xAxis.x);
        const glm::vec3 scale = t.LossyScale();
        pose.scale = {std::fabs(scale.x), std::fabs(scale.y)};
        mShape = BuildWorldShape(pose);
        mShapeParams = params;
        mShapeOffset = offset;
        mShapeValid = true;
        ++mShapeVersion;
    }
    return mShape;
}

Bounds2D Collider2D::Bounds() const {
    const ConvexShape2D& s = WorldShape();
    return {{s.lower.x, s.lower.y}, {s.upper.x, s.upper.y}};
}

bool Collider2D::OverlapPoint(glm::vec2 point) const {
    return ConvexShape2D::Overlap(ConvexShape2D::Point(point), WorldShape());
}

glm::vec2 Collider2D::ClosestPoint(glm::vec2 point) const { return ConvexShape2D::ClosestPoint(WorldShape(), point); }

} // namespace engine
