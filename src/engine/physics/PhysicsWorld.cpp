#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <box2d/box2d.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/TransformEpoch.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Casts longer than this (an "endless" ray) are cut here.
constexpr float kMaxQueryDistance = 1.0e6f;
// Fixture parts thinner than this are left out: Box2D cannot build them.
constexpr float kMinFixtureExtent = b2_linearSlop;
// A collider's shape in its body's frame may drift by float noise from step to step; only real changes rebuild.
constexpr float kShapeTolerance = 1e-4f;

struct PlanePose {
    b2Vec2 position;
    float angle;
};

float PlaneAngle(const glm::quat& rotation) {
    const glm::vec3 x = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    return std::atan2(x.y, x.x);
}

PlanePose PoseOf(const GameObject& object) {
    const Transform& t = object.GetTransform();
    const glm::vec3 p = t.Position();
    return {b2Vec2(p.x, p.y), PlaneAngle(t.Rotation())};
}

b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    case RigidbodyType2D::Dynamic: break;
    }
    return b2_dynamicBody;
}

bool SameShape(const ConvexShape2D& a, const ConvexShape2D& b) {
    if (a.kind != b.kind || a.count != b.count) return false;
    if (std::fabs(a.radius - b.radius) > kShapeTolerance) return false;
    for (int i = 0; i < a.count; ++i)
        if (std::fabs(a.points[i].x - b.points[i].x) > kShapeTolerance || std::fabs(a.points[i].y - b.points[i].y) > kShapeTolerance)
            return false;
    return true;
}

bool BoundsApart(const ConvexShape2D& a, const ConvexShape2D& b) {
    constexpr float margin = 1e-4f;
    return a.lower.x > b.upper.x + margin || b.lower.x > a.upper.x + margin || a.lower.y > b.upper.y + margin ||
           b.lower.y > a.upper.y + margin;
}

// Tree queries are padded past the margins of the exact bounds checks below (and their float rounding), so
// the tree never leaves out a collider those checks would keep.
float QueryPad(float v) { return 1e-3f + 1e-6f * std::fabs(v); }

bool Finite(b2Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Bounds the tree can hold and fatten: finite and well inside float range.
bool TreeCanHold(const ConvexShape2D& s) {
    constexpr float limit = 1e12f;
    return Finite(s.lower) && Finite(s.upper) && std::fabs(s.lower.x) < limit && std::fabs(s.lower.y) < limit &&
           std::fabs(s.upper.x) < limit && std::fabs(s.upper.y) < limit;
}

// Could `shape`'s bounds, carried along `travel`, come near `target`'s bounds? A slab test in double with a
// margin far above the exact sweep's tolerance, so it only skips sweeps that cannot hit. Non-finite input is
// left to the exact sweep.
bool SweptBoundsMayTouch(const ConvexShape2D& shape, b2Vec2 travel, const ConvexShape2D& target) {
    double t0 = 0.0, t1 = 1.0;
    for (int axis = 0; axis < 2; ++axis) {
        const double sl = axis ? shape.lower.y : shape.lower.x, su = axis ? shape.upper.y : shape.upper.x;
        const double tl = axis ? target.lower.y : target.lower.x, tu = axis ? target.upper.y : target.upper.x;
        const double d = axis ? travel.y : travel.x;
        const double size = std::max({std::fabs(sl), std::fabs(su), std::fabs(tl), std::fabs(tu), std::fabs(sl + d), std::fabs(su + d)});
        if (!std::isfinite(size)) return true;
        const double pad = 1e-3 + 1e-4 * size;
        // sl + t*d <= tu + pad and su + t*d >= tl - pad
        const double hi = tu + pad - sl, lo = tl - pad - su;
        if (d == 0.0) {
            if (hi < 0.0 || lo > 0.0) return false;
            continue;
        }
        double a = lo / d, b = hi / d;
        if (d < 0.0) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

int64_t DistanceKey(float distance) { return std::llround(static_cast<double>(distance) * 1e5); }

Collider2D* FixtureCollider(const b2Fixture* f) {
    return f ? reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer) : nullptr;
}

template <class T> void InsertByCreation(std::vector<T*>& list, T* item) {
    auto at = std::upper_bound(list.begin(), list.end(), item,
                               [](const T* a, const T* b) { return a->InstanceId() < b->InstanceId(); });
    list.insert(at, item);
}
} // namespace

// Layers decide which pairs touch; the layer a fixture was last filtered with is kept on its collider.
class PhysicsWorld::ContactFilter : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const Collider2D* ca = FixtureCollider(a);
        const Collider2D* cb = FixtureCollider(b);
        if (!ca || !cb) return true;
        return Layers::ShouldCollide(ca->mBuiltLayer, cb->mBuiltLayer);
    }
};

PhysicsWorld::PhysicsWorld(Engine& engine)
    : mEngine(&engine), mFilter(std::make_unique<ContactFilter>()),
      mWorld(std::make_unique<b2World>(b2Vec2(0.0f, kDefaultGravity))) {
    mTree = std::make_unique<b2DynamicTree>();
    mWorld->SetContactFilter(mFilter.get());
    mWorld->SetAllowSleeping(false);
    mHookId = engine.AddHook(FramePhase::PhysicsStep, [this] {
        Simulate(static_cast<float>(mEngine->GetTime().fixedDeltaTime));
    });
}

PhysicsWorld::~PhysicsWorld() {
    mEngine->RemoveHook(mHookId);
    // Anything still registered lets go of its Box2D objects before the world goes.
    for (Collider2D* c : std::vector<Collider2D*>(mColliders)) Unregister(c);
    for (Rigidbody2D* b : std::vector<Rigidbody2D*>(mBodies)) Unregister(b);
}

PhysicsWorld& PhysicsWorld::Get() {
    Engine& engine = Engine::I();
    if (auto* w = engine.GetService<PhysicsWorld>()) return *w;
    auto world = std::make_shared<PhysicsWorld>(engine);
    PhysicsWorld* raw = world.get();
    engine.SetService<PhysicsWorld>(std::move(world));
    return *raw;
}

PhysicsWorld* PhysicsWorld::Find() {
    Engine* engine = Engine::Current();
    return engine ? engine->GetService<PhysicsWorld>() : nullptr;
}

glm::vec2 PhysicsWorld::Gravity() const {
    const b2Vec2 g = mWorld->GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::SetGravity(glm::vec2 gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) {
        Log::Error("physics: ignored a gravity that is not a finite number");
        return;
    }
    mWorld->SetGravity(b2Vec2(gravity.x, gravity.y));
}

Collider2D* PhysicsWorld::ColliderOf(const b2Fixture* fixture) const { return FixtureCollider(fixture); }

// ---- registration -------------------------------------------------------------------------------------------

void PhysicsWorld::Register(Collider2D* collider) {
    if (collider->mWorld == this) return;
    collider->mWorld = this;
    collider->mFixtureBody = nullptr;
    collider->mProxy = -1;
    collider->mLoose = false;
    InsertByCreation(mColliders, collider);
}

void PhysicsWorld::Unregister(Collider2D* collider) {
    if (collider->mWorld != this) return;
    if (collider->mFixtureBody) {
        if (auto* rb = reinterpret_cast<Rigidbody2D*>(collider->mFixtureBody->GetUserData().pointer)) rb->mMassDirty = true;
    }
    DestroyFixtures(*collider);
    if (collider->mOwnBody) {
        mWorld->DestroyBody(collider->mOwnBody);
        collider->mOwnBody = nullptr;
    }
    collider->mOwnBodyStamp.Invalidate();
    Untrack(*collider);
    collider->mWorld = nullptr;
    mColliders.erase(std::remove(mColliders.begin(), mColliders.end(), collider), mColliders.end());
}

void PhysicsWorld::Register(Rigidbody2D* body) {
    if (body->mWorld == this) return;
    GameObject* object = body->GetGameObject();
    const PlanePose pose = PoseOf(*object);
    b2BodyDef def;
    def.type = ToB2(body->bodyType);
    def.position = pose.position;
    def.angle = pose.angle;
    def.fixedRotation = body->fixedRotation;
    def.gravityScale = body->gravityScale;
    def.linearDamping = std::max(0.0f, body->linearDrag);
    def.angularDamping = std::max(0.0f, body->angularDrag);
    def.allowSleep = false;
    if (body->bodyType != RigidbodyType2D::Static) {
        def.linearVelocity = b2Vec2(body->mVelocity.x, body->mVelocity.y);
        def.angularVelocity = glm::radians(body->mAngularVelocity);
    }
    def.userData.pointer = reinterpret_cast<uintptr_t>(body);
    body->mBody = mWorld->CreateBody(&def);
    body->mWorld = this;
    body->mAppliedType = body->bodyType;
    body->mAppliedMass = -1.0f;
    body->mAppliedGravityScale = body->gravityScale;
    body->mAppliedFixedRotation = body->fixedRotation;
    body->mAppliedLinearDrag = body->linearDrag;
    body->mAppliedAngularDrag = body->angularDrag;
    body->mMassDirty = true;
    body->mStamp.Invalidate();
    body->mStamp.Refresh(object);
    InsertByCreation(mBodies, body);
    ++mBodyEpoch;
}

void PhysicsWorld::Unregister(Rigidbody2D* body) {
    if (body->mWorld != this || !body->mBody) return;
    const b2Vec2 v = body->mBody->GetLinearVelocity();
    body->mVelocity = {v.x, v.y};
    body->mAngularVelocity = glm::degrees(body->mBody->GetAngularVelocity());
    // Colliders riding on this body drop their fixtures first; they find a new body at the next sync.
    for (Collider2D* c : mColliders)
        if (c->mFixtureBody == body->mBody) DestroyFixtures(*c);
    mWorld->DestroyBody(body->mBody);
    body->mBody = nullptr;
    body->mWorld = nullptr;
    body->mStamp.Invalidate();
    mBodies.erase(std::remove(mBodies.begin(), mBodies.end(), body), mBodies.end());
    ++mBodyEpoch;
}

// ---- sync and step ------------------------------------------------------------------------------------------

void PhysicsWorld::ApplyBodySettings(Rigidbody2D& body) {
    b2Body* b = body.mBody;
    if (body.mAppliedType != body.bodyType) {
        b->SetType(ToB2(body.bodyType));
        body.mAppliedType = body.bodyType;
        body.mMassDirty = true;
    }
    if (body.mAppliedFixedRotation != body.fixedRotation) {
        b->SetFixedRotation(body.fixedRotation);
        body.mAppliedFixedRotation = body.fixedRotation;
        body.mMassDirty = true;
    }
    if (body.mAppliedGravityScale != body.gravityScale) {
        b->SetGravityScale(body.gravityScale);
        body.mAppliedGravityScale = body.gravityScale;
    }
    if (body.mAppliedLinearDrag != body.linearDrag) {
        b->SetLinearDamping(std::max(0.0f, body.linearDrag));
        body.mAppliedLinearDrag = body.linearDrag;
    }
    if (body.mAppliedAngularDrag != body.angularDrag) {
        b->SetAngularDamping(std::max(0.0f, body.angularDrag));
        body.mAppliedAngularDrag = body.angularDrag;
    }
    if (body.mAppliedMass != body.mass) body.mMassDirty = true;
}

void PhysicsWorld::ApplyMass(Rigidbody2D& body) {
    body.mMassDirty = false;
    body.mAppliedMass = body.mass;
    b2Body* b = body.mBody;
    if (b->GetType() != b2_dynamicBody) return;
    // Box2D derives mass from density; the body's mass is set by hand and the shapes only place the centre.
    b->ResetMassData();
    b2MassData data;
    b->GetMassData(&data);
    const float mass = std::max(body.mass, 1e-4f);
    const float cc = b2Dot(data.center, data.center);
    float centreInertia = data.mass > 0.0f ? (data.I - data.mass * cc) * (mass / data.mass) : 0.0f;
    if (!(centreInertia > 0.0f)) centreInertia = 0.0f;
    data.I = centreInertia + mass * cc;
    data.mass = mass;
    b->SetMassData(&data);
}

void PhysicsWorld::SyncTransforms() {
    for (Rigidbody2D* body : mBodies) {
        ApplyBodySettings(*body);
        if (body->mStamp.Refresh(body->GetGameObject()) != TransformStamp::Change::None) {
            const PlanePose pose = PoseOf(*body->GetGameObject());
            body->mBody->SetTransform(pose.position, pose.angle);
        }
    }
    for (Collider2D* collider : mColliders) SyncCollider(*collider);
    for (Rigidbody2D* body : mBodies)
        if (body->mMassDirty) ApplyMass(*body);
}

void PhysicsWorld::SyncCollider(Collider2D& c) {
    GameObject* object = c.GetGameObject();
    Rigidbody2D* rb = c.AttachedRigidbody();
    b2Body* body = nullptr;
    if (rb) {
        if (c.mOwnBody) {
            DestroyFixtures(c);
            mWorld->DestroyBody(c.mOwnBody);
            c.mOwnBody = nullptr;
            c.mOwnBodyStamp.Invalidate();
        }
        body = rb->mBody;
    } else {
        if (!c.mOwnBody) {
            if (c.mFixtureBody) {
                if (auto* old = reinterpret_cast<Rigidbody2D*>(c.mFixtureBody->GetUserData().pointer)) old->mMassDirty = true;
                DestroyFixtures(c);
            }
            const PlanePose pose = PoseOf(*object);
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = pose.position;
            def.angle = pose.angle;
            c.mOwnBody = mWorld->CreateBody(&def);
            c.mOwnBodyStamp.Invalidate();
            c.mOwnBodyStamp.Refresh(object);
        } else if (c.mOwnBodyStamp.Refresh(object) != TransformStamp::Change::None) {
            const PlanePose pose = PoseOf(*object);
            c.mOwnBody->SetTransform(pose.position, pose.angle);
        }
        body = c.mOwnBody;
    }

    const ConvexShape2D local = c.WorldShape().InFrame(body->GetTransform());
    const bool rebuild = c.mFixtureBody != body || c.mBuiltTrigger != c.isTrigger || c.mBuiltFriction != c.friction ||
                         c.mBuiltBounciness != c.bounciness || !SameShape(local, c.mBuiltLocal);
    if (rebuild) {
        if (c.mFixtureBody && c.mFixtureBody != body) {
            if (auto* old = reinterpret_cast<Rigidbody2D*>(c.mFixtureBody->GetUserData().pointer)) old->mMassDirty = true;
        }
        DestroyFixtures(c);
        BuildFixtures(c, body, local);
        if (rb) rb->mMassDirty = true;
    } else if (object->Layer() != c.mBuiltLayer) {
        c.mBuiltLayer = object->Layer();
        for (b2Fixture* f : c.mFixtures) f->Refilter();
    }
}

void PhysicsWorld::DestroyFixtures(Collider2D& c) {
    if (c.mFixtureBody)
        for (b2Fixture* f : c.mFixtures) c.mFixtureBody->DestroyFixture(f);
    c.mFixtures.clear();
    c.mFixtureBody = nullptr;
}

void PhysicsWorld::BuildFixtures(Collider2D& c, b2Body* body, const ConvexShape2D& local) {
    c.mFixtureBody = body;
    c.mBuiltLocal = local;
    c.mBuiltTrigger = c.isTrigger;
    c.mBuiltFriction = c.friction;
    c.mBuiltBounciness = c.bounciness;
    c.mBuiltLayer = c.GetGameObject()->Layer();

    b2FixtureDef def;
    def.friction = std::max(0.0f, c.friction);
    def.restitution = std::max(0.0f, c.bounciness);
    def.isSensor = c.isTrigger;
    def.density = c.isTrigger ? 0.0f : 1.0f; // triggers do not move the centre of mass
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    auto addCircle = [&](b2Vec2 centre, float radius) {
        if (radius < kMinFixtureExtent) return;
        b2CircleShape circle;
        circle.m_p = centre;
        circle.m_radius = radius;
        def.shape = &circle;
        c.mFixtures.push_back(body->CreateFixture(&def));
    };
    auto addBox = [&](b2Vec2 centre, float hx, float hy, float angle) {
        if (hx < kMinFixtureExtent || hy < kMinFixtureExtent) return;
        b2PolygonShape box;
        box.SetAsBox(hx, hy, centre, angle);
        def.shape = &box;
        c.mFixtures.push_back(body->CreateFixture(&def));
    };

    switch (local.kind) {
    case ConvexShape2D::Kind::Box:
        if (local.count == 4) addBox(local.centre, local.halfExtents.x, local.halfExtents.y, local.angle);
        break;
    case ConvexShape2D::Kind::Point:
    case ConvexShape2D::Kind::Circle: addCircle(local.points[0], local.radius); break;
    case ConvexShape2D::Kind::Capsule:
        if (local.count == 1) {
            addCircle(local.points[0], local.radius);
        } else {
            // Box2D has no capsule: two end circles and the box between them. The box is narrowed by the
            // polygon skin so its sides line up with the circles.
            const b2Vec2 a = local.points[0], b = local.points[1];
            const b2Vec2 axis = b - a;
            addBox(0.5f * (a + b), 0.5f * axis.Length(), local.radius - b2_polygonRadius, std::atan2(axis.y, axis.x));
            addCircle(a, local.radius);
            addCircle(b, local.radius);
        }
        break;
    }
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody2D* body : mBodies) {
        b2Body* b = body->mBody;
        if (b->GetType() == b2_staticBody) continue;
        GameObject* object = body->GetGameObject();
        Transform& t = object->GetTransform();
        const b2Vec2 p = b->GetPosition();
        const glm::vec3 current = t.Position();
        if (p.x != current.x || p.y != current.y) t.SetPosition(glm::vec3(p.x, p.y, current.z));
        if (!body->fixedRotation) {
            const glm::quat rotation = t.Rotation();
            float delta = b->GetAngle() - PlaneAngle(rotation);
            delta = std::remainder(delta, 2.0f * b2_pi);
            if (std::fabs(delta) > 1e-6f) t.SetRotation(glm::angleAxis(delta, glm::vec3(0.0f, 0.0f, 1.0f)) * rotation);
        }
        body->mStamp.Refresh(object);
    }
}

void PhysicsWorld::Simulate(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    SyncTransforms();
    mWorld->Step(dt, kVelocityIterations, kPositionIterations);
    WriteBack();
    ++mStepCount;
}

// ---- queries ------------------------------------------------------------------------------------------------

bool PhysicsWorld::Accepts(Collider2D& collider, const QueryFilter2D& filter) const {
    const int layer = collider.GetGameObject()->Layer();
    if (layer < 0 || layer >= 32 || ((filter.layerMask >> layer) & 1u) == 0) return false;
    if (filter.ignoreBody && collider.AttachedRigidbody() == filter.ignoreBody) return false;
    return true;
}

void PhysicsWorld::Track(Collider2D& c) {
    const ConvexShape2D& s = c.WorldShape();
    c.mTreeShapeVersion = c.mShapeVersion;
    c.TakeShapeFields();
    if (!TreeCanHold(s)) {
        if (c.mProxy >= 0) mTree->DestroyProxy(c.mProxy);
        c.mProxy = -1;
        if (!c.mLoose) {
            c.mLoose = true;
            InsertByCreation(mLoose, &c);
        }
        return;
    }
    if (c.mLoose) {
        c.mLoose = false;
        mLoose.erase(std::remove(mLoose.begin(), mLoose.end(), &c), mLoose.end());
    }
    b2AABB box;
    box.lowerBound = s.lower;
    box.upperBound = s.upper;
    if (c.mProxy < 0) c.mProxy = mTree->CreateProxy(box, &c);
    else mTree->MoveProxy(c.mProxy, box, b2Vec2_zero); // re-inserted only when it left its fattened box
}

void PhysicsWorld::Untrack(Collider2D& c) {
    if (c.mProxy >= 0) mTree->DestroyProxy(c.mProxy);
    c.mProxy = -1;
    if (c.mLoose) mLoose.erase(std::remove(mLoose.begin(), mLoose.end(), &c), mLoose.end());
    c.mLoose = false;
}

const ConvexShape2D& PhysicsWorld::ShapeOf(Collider2D& c) const { return mShapesCurrent ? c.mShape : c.WorldShape(); }

void PhysicsWorld::RefreshQueryTree() {
    // A world shape changes with the transforms of its object's chain (any move bumps the transform epoch, a
    // reparent the engine's structure epoch) or with the collider's own fields, which are plain members.
    const uint64_t transforms = TransformEpoch();
    const uint64_t structure = mEngine->StructureEpoch();
    const bool anyMoved = transforms != mTreeTransformEpoch || structure != mTreeStructureEpoch;
    mTreeTransformEpoch = transforms;
    mTreeStructureEpoch = structure;
    // Afterwards every collider's cached world shape is current, so the queries read it directly.
    for (Collider2D* c : mColliders) {
        if (anyMoved || c->ShapeFieldsChanged()) {
            c->WorldShape();
            c->TakeShapeFields();
        }
        if (c->mShapeVersion != c->mTreeShapeVersion || (c->mProxy < 0 && !c->mLoose)) Track(*c);
    }
}

const std::vector<Collider2D*>& PhysicsWorld::Candidates(b2Vec2 lower, b2Vec2 upper) {
    // A world this small (an arena: ground, walls, two fighters) is cheaper to check in turn than through
    // the tree. The tree is not kept meanwhile, so its next use starts with a full refresh.
    constexpr size_t kCheckInTurn = 16;
    if (mColliders.size() <= kCheckInTurn) {
        mShapesCurrent = false; // each shape is made current as the loop comes to it, after the layer filter
        mTreeTransformEpoch = 0;
        return mColliders;
    }
    RefreshQueryTree();
    mShapesCurrent = true;
    if (!Finite(lower) || !Finite(upper)) {
        mCandidates = mColliders; // the exact checks decide, as without the tree
        return mCandidates;
    }
    struct Collect {
        const b2DynamicTree* tree;
        std::vector<Collider2D*>* out;
        bool QueryCallback(int32 proxy) {
            out->push_back(static_cast<Collider2D*>(tree->GetUserData(proxy)));
            return true;
        }
    } collect{mTree.get(), &mCandidates};
    mCandidates.clear();
    b2AABB box;
    box.lowerBound = b2Vec2(lower.x - QueryPad(lower.x), lower.y - QueryPad(lower.y));
    box.upperBound = b2Vec2(upper.x + QueryPad(upper.x), upper.y + QueryPad(upper.y));
    mTree->Query(&collect, box);
    mCandidates.insert(mCandidates.end(), mLoose.begin(), mLoose.end());
    std::sort(mCandidates.begin(), mCandidates.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->InstanceId() < b->InstanceId(); });
    return mCandidates;
}

template <class OnHit>
void PhysicsWorld::Sweep(const ConvexShape2D& shape, glm::vec2 dir, float distance, const QueryFilter2D& filter,
                         const float* cap, OnHit&& onHit) {
    if (!std::isfinite(dir.x) || !std::isfinite(dir.y) || std::isnan(distance)) return;
    const float length = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    const glm::vec2 unit = length > 1e-12f ? dir / length : glm::vec2(0.0f);
    distance = std::clamp(distance, 0.0f, kMaxQueryDistance);
    if (length <= 1e-12f) distance = 0.0f;
    const b2Vec2 travel(unit.x * distance, unit.y * distance);
    const b2Vec2 lower = b2Min(shape.lower, shape.lower + travel);
    const b2Vec2 upper = b2Max(shape.upper, shape.upper + travel);
    constexpr float margin = 1e-4f;
    for (Collider2D* c : Candidates(lower, upper)) {
        if (!Accepts(*c, filter)) continue;
        const ConvexShape2D& target = ShapeOf(*c);
        if (target.lower.x > upper.x + margin || target.upper.x < lower.x - margin || target.lower.y > upper.y + margin ||
            target.upper.y < lower.y - margin)
            continue;
        if (!SweptBoundsMayTouch(shape, travel, target)) continue;
        CastHit2D hit;
        const float reach = cap ? std::min(distance, *cap + 2e-5f) : distance;
        if (!ConvexShape2D::Cast(shape, unit, reach, target, hit)) continue;
        RaycastHit2D out;
        out.collider.Reset(c);
        out.rigidbody.Reset(c->AttachedRigidbody());
        out.point = hit.point;
        out.normal = hit.normal;
        out.distance = hit.distance;
        out.fraction = distance > 0.0f ? hit.distance / distance : 0.0f;
        out.centroid = shape.Centre() + unit * hit.distance;
        onHit(std::move(out));
    }
}

RaycastHit2D PhysicsWorld::CastFirst(const ConvexShape2D& shape, glm::vec2 dir, float distance, const QueryFilter2D& filter) {
    RaycastHit2D best;
    int64_t bestKey = std::numeric_limits<int64_t>::max();
    float bestDistance = std::numeric_limits<float>::max(); // no need to sweep further than the best so far
    Sweep(shape, dir, distance, filter, &bestDistance, [&](RaycastHit2D&& hit) {
        const int64_t key = DistanceKey(hit.distance);
        if (key < bestKey) { // colliders come in creation order, so a tie keeps the older one
            bestKey = key;
            bestDistance = hit.distance;
            best = std::move(hit);
        }
    });
    return best;
}

std::vector<RaycastHit2D> PhysicsWorld::CastAll(const ConvexShape2D& shape, glm::vec2 dir, float distance,
                                                const QueryFilter2D& filter) {
    std::vector<RaycastHit2D> hits;
    Sweep(shape, dir, distance, filter, nullptr, [&](RaycastHit2D&& hit) { hits.push_back(std::move(hit)); });
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        return DistanceKey(a.distance) < DistanceKey(b.distance);
    });
    return hits;
}

Collider2D* PhysicsWorld::OverlapFirst(const ConvexShape2D& shape, const QueryFilter2D& filter) {
    for (Collider2D* c : Candidates(shape.lower, shape.upper)) {
        if (!Accepts(*c, filter)) continue;
        const ConvexShape2D& target = ShapeOf(*c);
        if (BoundsApart(shape, target)) continue;
        if (ConvexShape2D::Overlap(shape, target)) return c;
    }
    return nullptr;
}

std::vector<Collider2D*> PhysicsWorld::OverlapAll(const ConvexShape2D& shape, const QueryFilter2D& filter) {
    std::vector<Collider2D*> out;
    for (Collider2D* c : Candidates(shape.lower, shape.upper)) {
        if (!Accepts(*c, filter)) continue;
        const ConvexShape2D& target = ShapeOf(*c);
        if (BoundsApart(shape, target)) continue;
        if (ConvexShape2D::Overlap(shape, target)) out.push_back(c);
    }
    return out;
}

} // namespace engine
