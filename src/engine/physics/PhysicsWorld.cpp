#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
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
#include "engine/physics/ShapeField.h"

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

// For a cast of a circle (one point and a radius; rays take their exact test at once): could the segment its
// centre sweeps come near `target`? A separating-axis test in double (the segment's normal, the box's sides, or the distance to a
// circle's centre) with a margin far above the exact sweep's stopping distance (at most 1e-3 m), so it only
// skips sweeps that cannot hit: a rotated box whose bounds the segment crosses is often missed by it.
bool SegmentMayTouch(const ConvexShape2D& moving, glm::vec2 unit, float reach, const ConvexShape2D& target) {
    if (moving.count != 1 || target.count < 1 || target.count > 4) return true;
    const double px = moving.points[0].x, py = moving.points[0].y, ux = unit.x, uy = unit.y, length = reach;
    const double qx = px + ux * length, qy = py + uy * length;
    double size = std::max({std::fabs(px), std::fabs(py), std::fabs(qx), std::fabs(qy)});
    for (int i = 0; i < target.count; ++i)
        size = std::max({size, std::fabs(static_cast<double>(target.points[i].x)), std::fabs(static_cast<double>(target.points[i].y))});
    if (!std::isfinite(size) || !std::isfinite(length)) return true;
    const double reachOut = static_cast<double>(moving.radius) + target.radius + 2e-3 + 1e-4 * size;
    // Apart along a unit axis (ax, ay) by more than reachOut?
    auto apart = [&](double ax, double ay) {
        const double a0 = ax * px + ay * py, a1 = ax * qx + ay * qy;
        double lo = ax * target.points[0].x + ay * target.points[0].y, hi = lo;
        for (int i = 1; i < target.count; ++i) {
            const double t = ax * target.points[i].x + ay * target.points[i].y;
            lo = std::min(lo, t);
            hi = std::max(hi, t);
        }
        return std::min(a0, a1) > hi + reachOut || std::max(a0, a1) < lo - reachOut;
    };
    const double unitLength = std::sqrt(ux * ux + uy * uy);
    if (unitLength > 0.5 && apart(-uy / unitLength, ux / unitLength)) return false;
    if (target.count == 1) {
        // The distance from the circle's centre to the segment.
        const double cx = target.points[0].x - px, cy = target.points[0].y - py;
        const double ll = (qx - px) * (qx - px) + (qy - py) * (qy - py);
        const double t = ll > 0.0 ? std::clamp((cx * (qx - px) + cy * (qy - py)) / ll, 0.0, 1.0) : 0.0;
        const double dx = cx - t * (qx - px), dy = cy - t * (qy - py);
        return std::sqrt(dx * dx + dy * dy) <= reachOut;
    }
    // Along the target's first side and across it: a box's two side normals, a segment's direction and normal.
    const double ex = static_cast<double>(target.points[1].x) - target.points[0].x;
    const double ey = static_cast<double>(target.points[1].y) - target.points[0].y;
    const double el = std::sqrt(ex * ex + ey * ey);
    if (el > 0.0 && (apart(ex / el, ey / el) || apart(-ey / el, ex / el))) return false;
    return true;
}

// A distance in 1e-5 m steps, rounded half away from zero (as llround, without its library call for the
// distances casts give: not negative, far below 2^52 steps).
int64_t DistanceKey(float distance) {
    const double steps = static_cast<double>(distance) * 1e5;
    if (!(steps >= 0.0 && steps < 4e15)) return std::llround(steps);
    const auto whole = static_cast<int64_t>(steps);
    return whole + (steps - static_cast<double>(whole) >= 0.5 ? 1 : 0);
}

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

namespace {
// The world Get last gave and its engine: every query asks for the world, and the engine's service lookup
// compares type names. A world forgets itself here when it goes, so the pair is never stale.
struct LastWorld {
    const Engine* engine = nullptr;
    PhysicsWorld* world = nullptr;
};
LastWorld gLastWorld;
} // namespace

PhysicsWorld::~PhysicsWorld() {
    if (gLastWorld.world == this) gLastWorld = {};
    mEngine->RemoveHook(mHookId);
    // Anything still registered lets go of its Box2D objects before the world goes.
    for (Collider2D* c : std::vector<Collider2D*>(mColliders)) Unregister(c);
    for (Rigidbody2D* b : std::vector<Rigidbody2D*>(mBodies)) Unregister(b);
}

PhysicsWorld& PhysicsWorld::Get() {
    Engine& engine = Engine::I();
    if (gLastWorld.engine == &engine) return *gLastWorld.world;
    PhysicsWorld* found = engine.GetService<PhysicsWorld>();
    if (!found) {
        auto world = std::make_shared<PhysicsWorld>(engine);
        found = world.get();
        engine.SetService<PhysicsWorld>(std::move(world));
    }
    gLastWorld = {&engine, found};
    return *found;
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
    mTreeStale = true;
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
    const auto at = std::find(mColliders.begin(), mColliders.end(), collider);
    if (at != mColliders.end()) {
        const auto i = at - mColliders.begin();
        if (mBounds.size() == mColliders.size()) mBounds.erase(mBounds.begin() + i);
        else mTreeStale = true;
        mColliders.erase(at);
    }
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

namespace {
// The boxes in the query tree are the colliders' bounds padded by this (then fattened by Box2D), far past the
// margins of the exact checks, so neither a box query nor a ray through the tree (tested in float against
// the boxes) can leave out a collider the exact checks would keep.
float TreePad(float v) { return 2e-3f + 1e-6f * std::fabs(v); }

float Extent(b2Vec2 lower, b2Vec2 upper) {
    return std::max({std::fabs(lower.x), std::fabs(lower.y), std::fabs(upper.x), std::fabs(upper.y)});
}

// A ray goes down the tree by Box2D's segment test only while the ray and every box stay within this many
// metres of the origin and the ray is no shorter than kMinTreeRay: there, the test's float error (under 1e-6
// of the largest coordinate) stays well inside TreePad. Other rays take the box query.
constexpr float kRayTreeReach = 1000.0f;
constexpr float kMinTreeRay = 1e-2f;

// The farthest a hit may lie and still tie with or beat a hit of distance key `key` (keys round to 1e-5 m).
float ReachOfKey(int64_t key) {
    const float next = static_cast<float>(static_cast<double>(key + 1) * 1e-5);
    // One float step up (nextafter towards infinity, for the positive finite values keys give).
    if (!(next > 0.0f) || !std::isfinite(next)) return std::nextafter(next, std::numeric_limits<float>::infinity());
    return std::bit_cast<float>(std::bit_cast<uint32_t>(next) + 1u);
}

// The first collider in creation order wins a tie of distance keys.
bool Precedes(int64_t key, const Collider2D* c, int64_t bestKey, const Collider2D* best) {
    return key < bestKey || (key == bestKey && c->InstanceId() < best->InstanceId());
}
} // namespace

bool PhysicsWorld::Accepts(Collider2D& collider, const QueryFilter2D& filter) const {
    const int layer = collider.GetGameObject()->Layer();
    if (layer < 0 || layer >= 32 || ((filter.layerMask >> layer) & 1u) == 0) return false;
    if (filter.ignoreBody && collider.AttachedRigidbody() == filter.ignoreBody) return false;
    return true;
}

void PhysicsWorld::NoteTreeExtent(const ConvexShape2D& s) {
    // Box2D's box of a proxy stays within half a metre of what it was given (it shrinks one that grew larger).
    mTreeExtent = std::max(mTreeExtent, Extent(s.lower, s.upper) + 1.0f);
}

void PhysicsWorld::Track(Collider2D& c) {
    const ConvexShape2D& s = c.WorldShape();
    c.mTreeShapeVersion = c.mShapeVersion;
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
    box.lowerBound = b2Vec2(s.lower.x - TreePad(s.lower.x), s.lower.y - TreePad(s.lower.y));
    box.upperBound = b2Vec2(s.upper.x + TreePad(s.upper.x), s.upper.y + TreePad(s.upper.y));
    if (c.mProxy < 0) c.mProxy = mTree->CreateProxy(box, &c);
    else mTree->MoveProxy(c.mProxy, box, b2Vec2_zero); // re-inserted only when it left its fattened box
    NoteTreeExtent(s);
}

void PhysicsWorld::Untrack(Collider2D& c) {
    if (c.mProxy >= 0) mTree->DestroyProxy(c.mProxy);
    c.mProxy = -1;
    if (c.mLoose) mLoose.erase(std::remove(mLoose.begin(), mLoose.end(), &c), mLoose.end());
    c.mLoose = false;
}

const ConvexShape2D& PhysicsWorld::ShapeOf(Collider2D& c) const { return mShapesCurrent ? c.mShape : c.WorldShape(); }

void PhysicsWorld::RefreshQueryTree(bool track) {
    // A world shape changes with the transforms of its object's chain (any move bumps the transform epoch, a
    // reparent the engine's structure epoch) or with the collider's own shape fields (each assignment bumps
    // the shape field epoch). Afterwards every collider's cached world shape and its copy in mBounds are
    // current, so the queries read them directly. Without `track` the tree is left behind, and its next use
    // looks at every collider.
    const uint64_t transforms = TransformEpoch();
    const uint64_t structure = mEngine->StructureEpoch();
    const uint64_t fields = ShapeFieldEpoch();
    const bool retrack = track && mTreeBehind;
    if (!mTreeStale && !retrack && transforms == mTreeTransformEpoch && structure == mTreeStructureEpoch &&
        fields == mTreeFieldEpoch)
        return;
    mTreeStale = false;
    mTreeBehind = !track;
    mTreeTransformEpoch = transforms;
    mTreeStructureEpoch = structure;
    mTreeFieldEpoch = fields;
    mTreeExtent = 0.0f;
    mBounds.resize(mColliders.size());
    for (size_t i = 0; i < mColliders.size(); ++i) {
        Collider2D& c = *mColliders[i];
        const ConvexShape2D& s = c.WorldShape();
        mBounds[i] = {s.lower, s.upper};
        if (!track) continue;
        if (c.mShapeVersion != c.mTreeShapeVersion || (c.mProxy < 0 && !c.mLoose)) Track(c);
        else if (!c.mLoose) NoteTreeExtent(s);
    }
}

const std::vector<Collider2D*>& PhysicsWorld::Candidates(b2Vec2 lower, b2Vec2 upper) {
    // A world this small (an arena: ground, walls, two fighters) is cheaper to check in turn than through
    // the tree. The tree is not kept meanwhile, so its next use starts with a full refresh.
    if (mColliders.size() <= kCheckInTurn) {
        mShapesCurrent = false; // each shape is made current as the loop comes to it, after the layer filter
        mTreeStale = true;
        return mColliders;
    }
    // A few dozen: the bounds side by side, checked in turn, are cheaper than the tree. The test is the one
    // every candidate goes through first, so it leaves out only what that leaves out.
    if (mColliders.size() <= kBoundsInTurn) {
        RefreshQueryTree(false);
        mShapesCurrent = true;
        constexpr float margin = 1e-4f;
        mCandidates.clear();
        for (size_t i = 0; i < mBounds.size(); ++i) {
            const Bounds& b = mBounds[i];
            if (b.lower.x > upper.x + margin || b.upper.x < lower.x - margin || b.lower.y > upper.y + margin ||
                b.upper.y < lower.y - margin)
                continue;
            mCandidates.push_back(mColliders[i]);
        }
        return mCandidates;
    }
    RefreshQueryTree(true);
    mShapesCurrent = true;
    return TreeCandidates(lower, upper);
}

const std::vector<Collider2D*>& PhysicsWorld::TreeCandidates(b2Vec2 lower, b2Vec2 upper) {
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
    return mCandidates;
}

bool PhysicsWorld::PrepareSweep(const ConvexShape2D& shape, glm::vec2 dir, float distance, const QueryFilter2D& filter,
                                SweepInput& in) const {
    if (!std::isfinite(dir.x) || !std::isfinite(dir.y) || std::isnan(distance)) return false;
    const float length = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    in.shape = &shape;
    in.unit = length > 1e-12f ? dir / length : glm::vec2(0.0f);
    in.distance = std::clamp(distance, 0.0f, kMaxQueryDistance);
    if (length <= 1e-12f) in.distance = 0.0f;
    in.travel = b2Vec2(in.unit.x * in.distance, in.unit.y * in.distance);
    in.lower = b2Min(shape.lower, shape.lower + in.travel);
    in.upper = b2Max(shape.upper, shape.upper + in.travel);
    in.filter = filter;
    in.ray = shape.kind == ConvexShape2D::Kind::Point && shape.count == 1 && shape.radius == 0.0f;
    return true;
}

bool PhysicsWorld::SweepOne(Collider2D& c, const SweepInput& in, float reach, CastHit2D& hit) {
    if (!Accepts(c, in.filter)) return false;
    const ConvexShape2D& target = ShapeOf(c);
    constexpr float margin = 1e-4f;
    if (target.lower.x > in.upper.x + margin || target.upper.x < in.lower.x - margin ||
        target.lower.y > in.upper.y + margin || target.upper.y < in.lower.y - margin)
        return false;
    // A ray's exact test is cheaper than the axis tests that spare other casts their sweeps.
    if (!in.ray) {
        if (!SweptBoundsMayTouch(*in.shape, in.travel, target)) return false;
        if (!SegmentMayTouch(*in.shape, in.unit, reach, target)) return false;
    }
    return ConvexShape2D::Cast(*in.shape, in.unit, reach, target, hit);
}

bool PhysicsWorld::RaySlabs::Meet(b2Vec2 lower, b2Vec2 upper, float reach) const {
    float t0 = 0.0f, t1 = reach + pad;
    for (int axis = 0; axis < 2; ++axis) {
        const float o = axis ? from.y : from.x;
        const float lo = (axis ? lower.y : lower.x) - pad, hi = (axis ? upper.y : upper.x) + pad;
        const float inv = axis ? inverse.y : inverse.x;
        if (inv == 0.0f) { // along the other axis
            if (o < lo || o > hi) return false;
            continue;
        }
        float a = (lo - o) * inv, b = (hi - o) * inv;
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

template <class Visit> void PhysicsWorld::ForEachCastCandidate(const SweepInput& in, Visit&& visit) {
    const ConvexShape2D& shape = *in.shape;
    const bool treeRay = in.ray && mColliders.size() > kBoundsInTurn && in.distance >= kMinTreeRay;
    const b2Vec2 from = shape.points[0], to = from + in.travel;
    if (treeRay && Finite(from) && Finite(to) && Extent(b2Min(from, to), b2Max(from, to)) <= kRayTreeReach &&
        (to - from).LengthSquared() > 0.0f) {
        RefreshQueryTree(true);
        mShapesCurrent = true;
        if (mTreeExtent <= kRayTreeReach) {
            // Down the tree along the segment; once a hit is known, boxes beyond it are skipped.
            struct Walk {
                const b2DynamicTree* tree;
                Visit* visit;
                float distance;
                float RayCastCallback(const b2RayCastInput&, int32 proxy) {
                    const float reach = (*visit)(static_cast<Collider2D*>(tree->GetUserData(proxy)));
                    if (reach >= distance) return -1.0f; // go on as before
                    return std::min(1.0f, (reach + TreePad(kRayTreeReach)) / distance);
                }
            } walk{mTree.get(), &visit, in.distance};
            b2RayCastInput input;
            input.p1 = from;
            input.p2 = to;
            input.maxFraction = 1.0f;
            mTree->RayCast(&walk, input);
            for (Collider2D* c : mLoose) visit(c);
            return;
        }
        for (Collider2D* c : TreeCandidates(in.lower, in.upper)) visit(c);
        return;
    }
    if (in.ray && mColliders.size() > kCheckInTurn && mColliders.size() <= kBoundsInTurn) {
        // The bounds side by side as for other casts, each also tested against the segment up to the reach
        // that still matters, before the collider itself is looked at.
        RefreshQueryTree(false);
        mShapesCurrent = true;
        constexpr float margin = 1e-4f;
        const bool alongY = std::fabs(in.unit.x) < 1e-12f, alongX = std::fabs(in.unit.y) < 1e-12f;
        RaySlabs slabs{in.shape->points[0], b2Vec2(alongY ? 0.0f : 1.0f / in.unit.x, alongX ? 0.0f : 1.0f / in.unit.y),
                       2e-3f + 1e-4f * std::max(Extent(in.lower, in.upper), 1.0f)};
        float reach = in.distance;
        for (size_t i = 0; i < mBounds.size(); ++i) {
            const Bounds& b = mBounds[i];
            if (b.lower.x > in.upper.x + margin || b.upper.x < in.lower.x - margin || b.lower.y > in.upper.y + margin ||
                b.upper.y < in.lower.y - margin)
                continue;
            if (slabs.Meet(b.lower, b.upper, reach)) reach = visit(mColliders[i]);
        }
        return;
    }
    for (Collider2D* c : Candidates(in.lower, in.upper)) visit(c);
}

namespace {
RaycastHit2D MakeHit(Collider2D* c, const CastHit2D& hit, const ConvexShape2D& shape, glm::vec2 unit, float distance) {
    RaycastHit2D out;
    out.collider.Reset(c);
    out.rigidbody.Reset(c->AttachedRigidbody());
    out.point = hit.point;
    out.normal = hit.normal;
    out.distance = hit.distance;
    out.fraction = distance > 0.0f ? hit.distance / distance : 0.0f;
    out.centroid = shape.Centre() + unit * hit.distance;
    return out;
}
} // namespace

RaycastHit2D PhysicsWorld::CastFirst(const ConvexShape2D& shape, glm::vec2 dir, float distance, const QueryFilter2D& filter) {
    SweepInput in;
    if (!PrepareSweep(shape, dir, distance, filter, in)) return {};
    // The nearest hit by distance key, ties to the first created: the candidates come in no set order, so
    // each is swept only as far as a hit could still tie with or beat the best so far.
    Collider2D* best = nullptr;
    CastHit2D bestHit;
    int64_t bestKey = std::numeric_limits<int64_t>::max();
    float reach = in.distance;
    ForEachCastCandidate(in, [&](Collider2D* c) {
        CastHit2D hit;
        if (SweepOne(*c, in, reach, hit)) {
            const int64_t key = DistanceKey(hit.distance);
            if (!best || Precedes(key, c, bestKey, best)) {
                best = c;
                bestHit = hit;
                bestKey = key;
                reach = std::min(in.distance, ReachOfKey(key));
            }
        }
        return reach;
    });
    return best ? MakeHit(best, bestHit, shape, in.unit, in.distance) : RaycastHit2D{};
}

std::vector<RaycastHit2D> PhysicsWorld::CastAll(const ConvexShape2D& shape, glm::vec2 dir, float distance,
                                                const QueryFilter2D& filter) {
    std::vector<RaycastHit2D> hits;
    SweepInput in;
    if (!PrepareSweep(shape, dir, distance, filter, in)) return hits;
    mPending.clear();
    ForEachCastCandidate(in, [&](Collider2D* c) {
        CastHit2D hit;
        if (SweepOne(*c, in, in.distance, hit)) mPending.push_back({c, DistanceKey(hit.distance), hit});
        return in.distance;
    });
    // By distance key, ties in creation order.
    std::sort(mPending.begin(), mPending.end(), [](const PendingHit& a, const PendingHit& b) {
        return a.key != b.key ? a.key < b.key : a.collider->InstanceId() < b.collider->InstanceId();
    });
    hits.reserve(mPending.size());
    for (const PendingHit& p : mPending) hits.push_back(MakeHit(p.collider, p.hit, shape, in.unit, in.distance));
    return hits;
}

Collider2D* PhysicsWorld::OverlapFirst(const ConvexShape2D& shape, const QueryFilter2D& filter) {
    Collider2D* first = nullptr; // the first created of those that overlap
    for (Collider2D* c : Candidates(shape.lower, shape.upper)) {
        if (first && c->InstanceId() > first->InstanceId()) continue;
        if (!Accepts(*c, filter)) continue;
        const ConvexShape2D& target = ShapeOf(*c);
        if (BoundsApart(shape, target)) continue;
        if (ConvexShape2D::Overlap(shape, target)) first = c;
    }
    return first;
}

std::vector<Collider2D*> PhysicsWorld::OverlapAll(const ConvexShape2D& shape, const QueryFilter2D& filter) {
    std::vector<Collider2D*> out;
    for (Collider2D* c : Candidates(shape.lower, shape.upper)) {
        if (!Accepts(*c, filter)) continue;
        const ConvexShape2D& target = ShapeOf(*c);
        if (BoundsApart(shape, target)) continue;
        if (ConvexShape2D::Overlap(shape, target)) out.push_back(c);
    }
    std::sort(out.begin(), out.end(), [](const Collider2D* a, const Collider2D* b) { return a->InstanceId() < b->InstanceId(); });
    return out;
}

} // namespace engine
