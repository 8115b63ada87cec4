#pragma once
// Base of the 2D colliders. A collider belongs to the nearest enabled Rigidbody2D on its object or above it;
// without one it is static. Its world shape follows its transform (offset and size scaled by the lossy
// scale; a negative x scale mirrors the offset) and is read fresh by every query, so a change of size or
// offset counts at once. The shape fields are ShapeFields: assign them whole (see ShapeField.h). The
// simulation picks changes up before the next physics step.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"
#include "engine/physics/ConvexShape2D.h"
#include "engine/physics/ShapeField.h"
#include "engine/physics/TransformStamp.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

struct Bounds2D {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 Center() const { return 0.5f * (min + max); }
    glm::vec2 Size() const { return max - min; }
    glm::vec2 Extents() const { return 0.5f * (max - min); }
};

class Collider2D : public Component {
public:
    // The serialised fields are declared at the end of the class (see there).

    ~Collider2D() override;

    // The enabled body this collider moves with, or nullptr for a static collider.
    Rigidbody2D* AttachedRigidbody() const;
    // In the physics world: enabled and on an active object.
    bool IsInWorld() const { return mWorld != nullptr; }
    // Creation order; ties between equally distant hits go to the older collider.
    uint64_t CreationOrder() const { return InstanceId(); }

    // World-space shape and bounds as of now.
    const ConvexShape2D& WorldShape() const;
    Bounds2D Bounds() const;
    bool OverlapPoint(glm::vec2 point) const;
    glm::vec2 ClosestPoint(glm::vec2 point) const;

protected:
    // What the shape is made of, compared to know when the cached world shape is stale.
    struct ShapeParams {
        int kind = 0;
        float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        bool operator==(const ShapeParams&) const = default;
    };
    // World pose of the collider's transform, reduced to the plane.
    struct Pose2D {
        glm::vec2 centre{0.0f}; // the offset taken through the transform
        float angle = 0.0f;     // radians
        glm::vec2 scale{1.0f};  // absolute lossy scale
    };
    virtual ShapeParams Params() const = 0;
    virtual ConvexShape2D BuildWorldShape(const Pose2D& pose) const = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    // Cache of the world shape.
    mutable TransformStamp mShapeStamp;
    mutable ShapeParams mShapeParams;
    mutable glm::vec2 mShapeOffset{0.0f};
    mutable ConvexShape2D mShape;
    mutable bool mShapeValid = false;
    mutable uint64_t mShapeVersion = 0; // bumped whenever the cached world shape is rebuilt

    // Cache of the attached body: valid while the chain of parents and the world's body epoch hold.
    mutable TransformStamp mAttachStamp;
    mutable uint64_t mAttachEpoch = 0;
    mutable Rigidbody2D* mAttached = nullptr;

    // Simulation state, owned by the world.
    PhysicsWorld* mWorld = nullptr;
    b2Body* mOwnBody = nullptr;     // the static body of a collider without a rigidbody
    b2Body* mFixtureBody = nullptr; // the body carrying mFixtures
    std::vector<b2Fixture*> mFixtures;
    ConvexShape2D mBuiltLocal;      // the shape the fixtures were made from, in the body's frame
    bool mBuiltTrigger = false;
    float mBuiltFriction = 0.0f;
    float mBuiltBounciness = 0.0f;
    int mBuiltLayer = -1;
    TransformStamp mOwnBodyStamp;

    // The world's query tree: the proxy of this collider's bounds, and the shape version it was made from.
    int mProxy = -1;
    bool mLoose = false; // bounds the tree cannot hold: a candidate of every query instead
    uint64_t mTreeShapeVersion = 0;

public:
    bool isTrigger = false;
    float friction = 0.4f;
    float bounciness = 0.0f;
    ShapeField<glm::vec2> offset{glm::vec2(0.0f)};
    KF_FIELDS(Collider2D, offset, isTrigger, friction, bounciness)
};

} // namespace engine
