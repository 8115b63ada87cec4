#pragma once
// The 2D physics world of one Engine, kept as an engine service and made on first use. It owns the Box2D
// world, knows every collider and body in creation order, runs one step per fixed step (the engine's
// PhysicsStep phase: after FixedUpdate) and answers queries.
//
// A step: sync transforms to bodies (bodies whose transform was moved are carried; colliders whose shape,
// trigger flag, material or layer changed are rebuilt or refiltered), Box2D step, then every moving body's
// pose is written back to its transform. Bodies never sleep, so a moved wall always reaches what leans on it.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/ConvexShape2D.h"
#include "engine/physics/RaycastHit2D.h"

class b2World;
class b2Fixture;
class b2Body;
class b2DynamicTree;

namespace engine {

class Engine;
class Collider2D;
class Rigidbody2D;

struct QueryFilter2D {
    uint32_t layerMask = 0xFFFFFFFFu;
    const Rigidbody2D* ignoreBody = nullptr; // its colliders are never reported
};

class PhysicsWorld {
public:
    static constexpr float kDefaultGravity = -9.81f;

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The running engine's world, made on first use; Find does not make one.
    static PhysicsWorld& Get();
    static PhysicsWorld* Find();

    // One step of dt seconds: sync, simulate, write back. The engine calls it once per fixed step.
    void Simulate(float dt);
    // Pushes moved transforms and changed colliders into the simulation now.
    void SyncTransforms();

    glm::vec2 Gravity() const;
    void SetGravity(glm::vec2 gravity);
    int64_t StepCount() const { return mStepCount; }

    const std::vector<Collider2D*>& Colliders() const { return mColliders; }
    const std::vector<Rigidbody2D*>& Bodies() const { return mBodies; }
    Collider2D* ColliderOf(const b2Fixture* fixture) const;
    // Bumped whenever a body enters or leaves the world; colliders re-resolve their body when it changes.
    uint64_t BodyEpoch() const { return mBodyEpoch; }

    // Queries over every collider in the world. Casts sweep `shape` along dir (normalised here; a zero
    // direction only finds what the shape already overlaps) for up to `distance`. All-hits results are
    // sorted by distance, ties by creation order; overlaps come in creation order.
    // Candidates come from a tree of the colliders' world bounds (fattened), brought up to date before each
    // query: every collider is looked at again only when some transform or the hierarchy changed since the
    // last query, otherwise only its own shape fields are compared.
    RaycastHit2D CastFirst(const ConvexShape2D& shape, glm::vec2 dir, float distance, const QueryFilter2D& filter);
    std::vector<RaycastHit2D> CastAll(const ConvexShape2D& shape, glm::vec2 dir, float distance, const QueryFilter2D& filter);
    Collider2D* OverlapFirst(const ConvexShape2D& shape, const QueryFilter2D& filter);
    std::vector<Collider2D*> OverlapAll(const ConvexShape2D& shape, const QueryFilter2D& filter);

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    class ContactFilter;

    void Register(Collider2D* collider);
    void Unregister(Collider2D* collider);
    void Register(Rigidbody2D* body);
    void Unregister(Rigidbody2D* body);

    void ApplyBodySettings(Rigidbody2D& body);
    void ApplyMass(Rigidbody2D& body);
    void SyncCollider(Collider2D& collider);
    void DestroyFixtures(Collider2D& collider);
    void BuildFixtures(Collider2D& collider, b2Body* body, const ConvexShape2D& local);
    void WriteBack();
    bool Accepts(Collider2D& collider, const QueryFilter2D& filter) const;
    void RefreshQueryTree();
    void Track(Collider2D& collider);
    void Untrack(Collider2D& collider);
    // The colliders whose bounds may touch [lower, upper], in creation order (a scratch list, valid until the
    // next query).
    const std::vector<Collider2D*>& Candidates(b2Vec2 lower, b2Vec2 upper);
    // A candidate's world shape: the cached one when the tree's refresh has just made them all current.
    const ConvexShape2D& ShapeOf(Collider2D& collider) const;
    // `cap`, when given, is the best distance found so far: nothing beyond it needs an exact sweep.
    template <class OnHit> void Sweep(const ConvexShape2D& shape, glm::vec2 dir, float distance, const QueryFilter2D& filter,
                                      const float* cap, OnHit&& onHit);

    Engine* mEngine;
    int mHookId = 0;
    std::unique_ptr<ContactFilter> mFilter;
    std::unique_ptr<b2World> mWorld;
    std::vector<Collider2D*> mColliders; // creation order
    std::vector<Rigidbody2D*> mBodies;   // creation order
    std::unique_ptr<b2DynamicTree> mTree;
    std::vector<Collider2D*> mLoose;      // colliders the tree cannot hold, creation order
    std::vector<Collider2D*> mCandidates; // scratch
    uint64_t mTreeTransformEpoch = 0;
    uint64_t mTreeStructureEpoch = 0;
    bool mShapesCurrent = false;
    uint64_t mBodyEpoch = 1;
    int64_t mStepCount = 0;
};

} // namespace engine
