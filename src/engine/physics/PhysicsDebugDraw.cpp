/*
 * Turns each collider's world shape into coloured circles, capsules or lines, choosing by radius
 * and point count and not by the shape's kind. Collect takes the world as const and returns a
 * fresh set of shapes; the overload without arguments looks the world up first.
 */
#include "engine/physics/PhysicsDebugDraw.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {
glm::vec2 V(b2Vec2 p) { return {p.x, p.y}; }

// The trigger test comes first so that the body type cannot change a trigger's colour. A collider
// without a body counts as static.
DebugColor ColorOf(const Collider2D& collider) {
    if (collider.isTrigger) return PhysicsDebugDraw::kTrigger;
    const Rigidbody2D* body = collider.AttachedRigidbody();
    if (!body) return PhysicsDebugDraw::kStatic;
    switch (body->BodyType()) {
    case RigidbodyType2D::Dynamic: return PhysicsDebugDraw::kDynamic;
    case RigidbodyType2D::Kinematic: return PhysicsDebugDraw::kKinematic;
    case RigidbodyType2D::Static: break;
    }
    return PhysicsDebugDraw::kStatic;
}
} // namespace

PhysicsDebugShapes PhysicsDebugDraw::Collect(const PhysicsWorld& world) {
    PhysicsDebugShapes out;
    for (const Collider2D* c : world.Colliders()) {
        const ConvexShape2D& s = c->WorldShape();
        const DebugColor color = ColorOf(*c);
        if (s.radius > 0.0f) {
            if (s.count == 1) out.circles.push_back({V(s.points[0]), s.radius, color});
            else if (s.count == 2) out.capsules.push_back({V(s.points[0]), V(s.points[1]), s.radius, color});
            continue;
        }
        // One line is enough for two points; the loop below would draw the segment there and back.
        if (s.count == 2) {
            out.lines.push_back({V(s.points[0]), V(s.points[1]), color});
        } else if (s.count > 2) {
            // The modulo closes the outline: with four points, i = 3 joins point 3 to point 0.
            for (int i = 0; i < s.count; ++i) out.lines.push_back({V(s.points[i]), V(s.points[(i + 1) % s.count]), color});
        }
    }
    return out;
}

PhysicsDebugShapes PhysicsDebugDraw::Collect() {
    const PhysicsWorld* world = PhysicsWorld::Find();
    return world ? Collect(*world) : PhysicsDebugShapes{};
}

} // namespace engine
