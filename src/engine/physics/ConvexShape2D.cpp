#include "engine/physics/ConvexShape2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_distance.h>

namespace engine {

namespace {
// Shapes closer than this count as touching; also the stopping distance of a sweep.
constexpr float kTouch = 1e-5f;
constexpr float kDegenerate = 1e-7f;
constexpr int kMaxSweepSteps = 48;

b2Vec2 ToB2(glm::vec2 v) { return {v.x, v.y}; }
glm::vec2 ToGlm(b2Vec2 v) { return {v.x, v.y}; }

struct Separation {
    float gap;       // surface to surface, negative when the cores overlap by more than the radii
    float core;      // distance between the bare point sets
    b2Vec2 pointA;   // closest core points
    b2Vec2 pointB;
};

Separation Separate(const ConvexShape2D& a, b2Vec2 offsetA, const ConvexShape2D& b, b2SimplexCache& cache) {
    b2DistanceInput in;
    in.proxyA.Set(a.points, a.count, 0.0f);
    in.proxyB.Set(b.points, b.count, 0.0f);
    in.transformA.Set(offsetA, 0.0f);
    in.transformB.SetIdentity();
    in.useRadii = false;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    return {out.distance - (a.radius + b.radius), out.distance, out.pointA, out.pointB};
}
} // namespace

ConvexShape2D ConvexShape2D::Point(glm::vec2 p) {
    ConvexShape2D s;
    s.kind = Kind::Point;
    s.points[0] = ToB2(p);
    s.count = 1;
    s.centre = s.points[0];
    s.ComputeBounds();
    return s;
}

ConvexShape2D ConvexShape2D::Box(glm::vec2 centre, glm::vec2 size, float angleRadians) {
    ConvexShape2D s;
    s.kind = Kind::Box;
    s.centre = ToB2(centre);
    s.halfExtents = {0.5f * std::fabs(size.x), 0.5f * std::fabs(size.y)};
    s.angle = angleRadians;
    const b2Rot q(angleRadians);
    const float hx = s.halfExtents.x, hy = s.halfExtents.y;
    // A flat or zero box keeps only its distinct corners, which GJK handles best.
    if (hx < kDegenerate && hy < kDegenerate) {
        s.points[0] = s.centre;
        s.count = 1;
    } else if (hx < kDegenerate) {
        s.points[0] = s.centre + b2Mul(q, b2Vec2(0.0f, -hy));
        s.points[1] = s.centre + b2Mul(q, b2Vec2(0.0f, hy));
        s.count = 2;
    } else if (hy < kDegenerate) {
        s.points[0] = s.centre + b2Mul(q, b2Vec2(-hx, 0.0f));
        s.points[1] = s.centre + b2Mul(q, b2Vec2(hx, 0.0f));
        s.count = 2;
    } else {
        s.points[0] = s.centre + b2Mul(q, b2Vec2(-hx, -hy));
        s.points[1] = s.centre + b2Mul(q, b2Vec2(hx, -hy));
        s.points[2] = s.centre + b2Mul(q, b2Vec2(hx, hy));
        s.points[3] = s.centre + b2Mul(q, b2Vec2(-hx, hy));
        s.count = 4;
    }
    s.ComputeBounds();
    return s;
}

ConvexShape2D ConvexShape2D::Circle(glm::vec2 centre, float radius) {
    ConvexShape2D s;
    s.kind = Kind::Circle;
    s.points[0] = ToB2(centre);
    s.count = 1;
    s.radius = std::fabs(radius);
    s.centre = s.points[0];
    s.ComputeBounds();
    return s;
}

ConvexShape2D ConvexShape2D::Capsule(glm::vec2 centre, glm::vec2 size, CapsuleDirection2D direction, float angleRadians) {
    ConvexShape2D s;
    s.kind = Kind::Capsule;
    s.centre = ToB2(centre);
    s.angle = angleRadians;
    const float w = std::fabs(size.x), h = std::fabs(size.y);
    const bool vertical = direction == CapsuleDirection2D::Vertical;
    // The short side is the diameter; a capsule shorter than it is wide is a circle.
    s.radius = 0.5f * (vertical ? w : h);
    const float halfSegment = std::max(0.0f, 0.5f * (vertical ? h : w) - s.radius);
    const b2Rot q(angleRadians);
    const b2Vec2 axis = vertical ? b2Vec2(0.0f, halfSegment) : b2Vec2(halfSegment, 0.0f);
    if (halfSegment < kDegenerate) {
        s.points[0] = s.centre;
        s.count = 1;
    } else {
        s.points[0] = s.centre - b2Mul(q, axis);
        s.points[1] = s.centre + b2Mul(q, axis);
        s.count = 2;
    }
    s.ComputeBounds();
    return s;
}

ConvexShape2D ConvexShape2D::InFrame(const b2Transform& xf) const {
    ConvexShape2D s = *this;
    for (int i = 0; i < count; ++i) s.points[i] = b2MulT(xf, points[i]);
    s.centre = b2MulT(xf, centre);
    s.angle = angle - xf.q.GetAngle();
    s.ComputeBounds();
    return s;
}

void ConvexShape2D::ComputeBounds() {
    lower = upper = count > 0 ? points[0] : centre;
    for (int i = 1; i < count; ++i) {
        lower = b2Min(lower, points[i]);
        upper = b2Max(upper, points[i]);
    }
    lower -= b2Vec2(radius, radius);
    upper += b2Vec2(radius, radius);
}

bool ConvexShape2D::Overlap(const ConvexShape2D& a, const ConvexShape2D& b) {
    if (a.count == 0 || b.count == 0) return false;
    b2SimplexCache cache;
    cache.count = 0;
    return Separate(a, b2Vec2(0.0f, 0.0f), b, cache).gap <= kTouch;
}

glm::vec2 ConvexShape2D::ClosestPoint(const ConvexShape2D& shape, glm::vec2 p) {
    if (shape.count == 0) return p;
    const ConvexShape2D probe = Point(p);
    b2SimplexCache cache;
    cache.count = 0;
    const Separation sep = Separate(probe, b2Vec2(0.0f, 0.0f), shape, cache);
    if (sep.gap <= 0.0f || sep.core < kDegenerate) return p;
    const b2Vec2 towards = (1.0f / sep.core) * (probe.points[0] - sep.pointB);
    return ToGlm(sep.pointB + shape.radius * towards);
}

bool ConvexShape2D::Cast(const ConvexShape2D& moving, glm::vec2 dir, float maxDistance, const ConvexShape2D& target,
                         CastHit2D& hit) {
    if (moving.count == 0 || target.count == 0) return false;
    const b2Vec2 d = ToB2(dir);
    b2SimplexCache cache;
    cache.count = 0;

    Separation sep = Separate(moving, b2Vec2(0.0f, 0.0f), target, cache);
    if (sep.gap <= kTouch) {
        hit.distance = 0.0f;
        hit.point = ClosestPoint(target, moving.Centre());
        hit.normal = -dir;
        hit.startedInside = true;
        return true;
    }
    if (maxDistance <= 0.0f || d.LengthSquared() < 0.5f) return false;

    // Conservative advancement: the gap along the sweep is convex, so a Newton step from the near side
    // never passes the first contact.
    float s = 0.0f;
    b2Vec2 n(0.0f, 0.0f);
    for (int step = 0; step < kMaxSweepSteps; ++step) {
        if (sep.core > kDegenerate) n = (1.0f / sep.core) * (sep.pointB - sep.pointA);
        if (sep.gap <= kTouch) break;
        const float approach = b2Dot(d, n);
        if (approach <= 1e-6f) return false; // moving apart or sliding past
        s += sep.gap / approach;
        if (s > maxDistance) return false;
        sep = Separate(moving, s * d, target, cache);
        if (step == kMaxSweepSteps - 1 && sep.gap > 1e-3f) return false;
    }
    if (sep.core > kDegenerate) n = (1.0f / sep.core) * (sep.pointB - sep.pointA);
    if (n.LengthSquared() < 0.5f) n = d;
    hit.distance = s;
    hit.point = ToGlm(sep.pointB - target.radius * n);
    hit.normal = ToGlm(-n);
    hit.startedInside = false;
    return true;
}

} // namespace engine
