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
    // query: every collider is looked at again only when some transform, the hierarchy or a shape field
    // changed since the last query.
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
    void RefreshQueryTree(bool track);
    void Track(Collider2D& collider);
    void Untrack(Collider2D& collider);
    void NoteTreeExtent(const ConvexShape2D& shape);
    // The colliders whose bounds may touch [lower, upper], in no set order (a scratch list, valid until the
    // next query).
    const std::vector<Collider2D*>& Candidates(b2Vec2 lower, b2Vec2 upper);
    const std::vector<Collider2D*>& TreeCandidates(b2Vec2 lower, b2Vec2 upper); // the tree as it stands
    // A candidate's world shape: the cached one when the tree's refresh has just made them all current.
    const ConvexShape2D& ShapeOf(Collider2D& collider) const;

    // A cast as the exact check of one collider sees it.
    struct SweepInput {
        const ConvexShape2D* shape;
        glm::vec2 unit;     // normalised direction, or zero
        float distance;     // clamped, 0 for a zero direction
        b2Vec2 travel;      // unit * distance
        b2Vec2 lower, upper; // swept bounds
        QueryFilter2D filter;
        bool ray;           // a bare point: ConvexShape2D::RayCast
    };
    // A ray's segment against boxes: a slab test in float, the boxes padded far past what the exact test can
    // hit (its sweep, for starts near a surface, reports hits up to a millimetre off) and the test's rounding.
    struct RaySlabs {
        b2Vec2 from;
        b2Vec2 inverse; // 1 / the unit direction per axis, 0 along the other axis
        float pad;
        // Could the segment, up to `reach`, meet lower..upper?
        bool Meet(b2Vec2 lower, b2Vec2 upper, float reach) const;
    };
    bool PrepareSweep(const ConvexShape2D& shape, glm::vec2 dir, float distance, const QueryFilter2D& filter,
                      SweepInput& in) const;
    // The exact check of one candidate, sweeping no further than `reach`.
    bool SweepOne(Collider2D& collider, const SweepInput& in, float reach, CastHit2D& hit);
    // Calls `visit(collider)` for every candidate of the cast, in no set order. `visit` returns how far a hit
    // still matters (the cast's distance, or less once a hit is known), which lets a ray skip what lies beyond.
    template <class Visit> void ForEachCastCandidate(const SweepInput& in, Visit&& visit);

    Engine* mEngine;
    int mHookId = 0;
    std::unique_ptr<ContactFilter> mFilter;
    std::unique_ptr<b2World> mWorld;
    std::vector<Collider2D*> mColliders; // creation order
    std::vector<Rigidbody2D*> mBodies;   // creation order
    std::unique_ptr<b2DynamicTree> mTree;
    std::vector<Collider2D*> mLoose;      // colliders the tree cannot hold, creation order
    std::vector<Collider2D*> mCandidates; // scratch
    struct Bounds {
        b2Vec2 lower, upper;
    };
    std::vector<Bounds> mBounds; // each collider's world bounds as of the last refresh, parallel to mColliders
    static constexpr size_t kCheckInTurn = 16;  // worlds up to this size check each collider in turn
    static constexpr size_t kBoundsInTurn = 64; // up to this, check the bounds in turn; beyond, the tree
    struct PendingHit {
        Collider2D* collider;
        int64_t key; // distance key
        CastHit2D hit;
    };
    std::vector<PendingHit> mPending; // scratch of CastAll
    uint64_t mTreeTransformEpoch = 0;
    uint64_t mTreeStructureEpoch = 0;
    uint64_t mTreeFieldEpoch = 0;
    bool mTreeStale = true;   // the next query looks at every collider again
    bool mTreeBehind = false; // refreshed without the tree: its next use looks at every collider again
    float mTreeExtent = 0.0f; // no box in the tree reaches further from the origin on either axis
    bool mShapesCurrent = false;
    uint64_t mBodyEpoch = 1;
    int64_t mStepCount = 0;
};

} // namespace engine
