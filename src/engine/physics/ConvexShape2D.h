#pragma once
// A convex shape in the plane as the GJK helpers see it: up to four points and a radius (a box is four
// corners, a circle one point with a radius, a capsule a segment with a radius, a ray a bare point).
// Colliders keep their world shape in this form; casts and overlaps work on it.
#include <box2d/b2_math.h>
#include <glm/glm.hpp>

namespace engine {

enum class CapsuleDirection2D { Vertical = 0, Horizontal = 1 };

struct CastHit2D {
    float distance = 0.0f;
    glm::vec2 point{0.0f};
    glm::vec2 normal{0.0f};
    bool startedInside = false;
};

struct ConvexShape2D {
    enum class Kind { Point, Box, Circle, Capsule };

    Kind kind = Kind::Point;
    b2Vec2 points[4];
    int count = 0;
    float radius = 0.0f;
    // Box: its centre, half extents and angle (radians); others: the centre of their points.
    b2Vec2 centre{0.0f, 0.0f};
    b2Vec2 halfExtents{0.0f, 0.0f};
    float angle = 0.0f;
    b2Vec2 lower{0.0f, 0.0f}; // bounds, radius included
    b2Vec2 upper{0.0f, 0.0f};

    static ConvexShape2D Point(glm::vec2 p);
    static ConvexShape2D Box(glm::vec2 centre, glm::vec2 size, float angleRadians);
    static ConvexShape2D Circle(glm::vec2 centre, float radius);
    // size is the capsule's full width and height; the direction names its long axis before rotation.
    static ConvexShape2D Capsule(glm::vec2 centre, glm::vec2 size, CapsuleDirection2D direction, float angleRadians);

    // The same shape seen from a frame: points taken into xf's local space.
    ConvexShape2D InFrame(const b2Transform& xf) const;
    void ComputeBounds();
    glm::vec2 Centre() const { return {centre.x, centre.y}; }

    // True when the two shapes touch or overlap.
    static bool Overlap(const ConvexShape2D& a, const ConvexShape2D& b);
    // Point of `shape` closest to p (p itself when inside).
    static glm::vec2 ClosestPoint(const ConvexShape2D& shape, glm::vec2 p);
    // Sweeps `moving` along the unit direction dir for up to maxDistance against `target`. A target that
    // already overlaps at the start (or lies within 1e-5 m of it) is a hit at distance 0 whose point is its
    // closest point to the moving shape's centre and whose normal faces against the sweep. A bare point (a
    // ray) takes RayCast, every other shape Sweep.
    static bool Cast(const ConvexShape2D& moving, glm::vec2 dir, float maxDistance, const ConvexShape2D& target,
                     CastHit2D& hit);
    // The general sweep: conservative advancement on the GJK gap, stopping within 1e-5 m of the first contact.
    static bool Sweep(const ConvexShape2D& moving, glm::vec2 dir, float maxDistance, const ConvexShape2D& target,
                      CastHit2D& hit);
    // A ray from `origin` along the unit direction dir: the exact first surface it meets (a box's or segment's face, a circle, a capsule's
    // sides and ends) with that surface's outward normal. A ray starting inside or near the surface, or aimed
    // at a bare point, is left to Sweep, so the start rules are the sweep's own.
    static bool RayCast(glm::vec2 origin, glm::vec2 dir, float maxDistance, const ConvexShape2D& target, CastHit2D& hit);
};

} // namespace engine
