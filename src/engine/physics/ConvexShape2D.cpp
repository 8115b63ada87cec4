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
    if (moving.kind == Kind::Point && moving.count == 1 && moving.radius == 0.0f)
        return RayCast(ToGlm(moving.points[0]), dir, maxDistance, target, hit);
    return Sweep(moving, dir, maxDistance, target, hit);
}

bool ConvexShape2D::Sweep(const ConvexShape2D& moving, glm::vec2 dir, float maxDistance, const ConvexShape2D& target,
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

namespace {
// The exact ray tests work in double, relative to the ray's origin. A start closer to the surface than this
// (or inside) is left to the sweep, whose float gap there may come out on either side of kTouch.
double NearStart(double size) { return 2.0 * kTouch + 1e-6 * size; }

struct Ray {
    double px, py; // origin
    double dx, dy; // unit direction
    double reach;  // maxDistance
};

// The ray with its direction made a unit in double: a curve's quadratic near a grazing ray magnifies the
// float direction's rounding (a box's sides do not).
Ray Unit(const Ray& ray) {
    const double length = std::sqrt(ray.dx * ray.dx + ray.dy * ray.dy);
    return {ray.px, ray.py, ray.dx / length, ray.dy / length, ray.reach};
}

// Distance from the origin (0, 0) to the segment a..b.
double OriginToSegment(double ax, double ay, double bx, double by) {
    const double ex = bx - ax, ey = by - ay;
    const double ll = ex * ex + ey * ey;
    const double t = ll > 0.0 ? std::clamp(-(ax * ex + ay * ey) / ll, 0.0, 1.0) : 0.0;
    const double cx = ax + t * ex, cy = ay + t * ey;
    return std::sqrt(cx * cx + cy * cy);
}

// First entry of the ray into the disc of radius r around c (relative to the origin); false when it misses,
// meets it only beyond reach, or starts inside.
bool RayDisc(const Ray& ray, double cx, double cy, double r, double& t) {
    const double b = -(cx * ray.dx + cy * ray.dy); // m = -c, b = m . d
    const double c = cx * cx + cy * cy - r * r;
    if (c <= 0.0 || b > 0.0) return false;
    const double disc = b * b - c;
    if (disc < 0.0) return false;
    t = -b - std::sqrt(disc);
    return t >= 0.0 && t <= ray.reach;
}

enum class Exact { Miss, Hit, Undecided };

// A box (its four corners, in order round it) by its two pairs of sides, each a slab between two lines.
// The normal comes back not normalised.
Exact RayBox(const Ray& ray, const b2Vec2* p, double size, double& t, double& nx, double& ny) {
    const double ox = static_cast<double>(p[0].x) - ray.px, oy = static_cast<double>(p[0].y) - ray.py;
    const double ux = static_cast<double>(p[1].x) - p[0].x, uy = static_cast<double>(p[1].y) - p[0].y;
    const double vx = static_cast<double>(p[3].x) - p[0].x, vy = static_cast<double>(p[3].y) - p[0].y;
    const double uu = ux * ux + uy * uy, vv = vx * vx + vy * vy;
    if (uu == 0.0 || vv == 0.0) return Exact::Undecided;
    // Where the origin lies along each pair of sides from corner 0 (0 to the squared length is between
    // them), and how fast the ray moves along it; both times the side's length.
    const double a = -(ox * ux + oy * uy), b = -(ox * vx + oy * vy);
    const double da = ray.dx * ux + ray.dy * uy, db = ray.dx * vx + ray.dy * vy;
    const double near = NearStart(size);
    auto farOut = [near](double s, double ss) {
        const double out = s < 0.0 ? -s : s - ss;
        return out > 0.0 && out * out > near * near * ss;
    };
    if (!farOut(a, uu) && !farOut(b, vv)) return Exact::Undecided; // inside, or too near a side to tell
    double lower = 0.0, upper = ray.reach;
    int entered = -1; // 0, 1: the sides across u (at 0, at uu); 2, 3: across v
    const double s[2] = {a, b}, ss[2] = {uu, vv}, ds[2] = {da, db};
    for (int axis = 0; axis < 2; ++axis) {
        if (ds[axis] == 0.0) {
            if (s[axis] < 0.0 || s[axis] > ss[axis]) return Exact::Miss; // alongside, outside
            continue;
        }
        const double inverse = 1.0 / ds[axis];
        const double atLow = -s[axis] * inverse, atHigh = (ss[axis] - s[axis]) * inverse;
        const bool rising = ds[axis] > 0.0;
        const double in = rising ? atLow : atHigh, out = rising ? atHigh : atLow;
        if (in > lower || (entered < 0 && in == lower)) {
            lower = in;
            entered = 2 * axis + (rising ? 0 : 1);
        }
        upper = std::min(upper, out);
        if (lower > upper) return Exact::Miss;
    }
    if (entered < 0) return Exact::Undecided;
    const double sign = entered % 2 == 0 ? -1.0 : 1.0;
    nx = sign * (entered < 2 ? ux : vx);
    ny = sign * (entered < 2 ? uy : vy);
    t = lower;
    return Exact::Hit;
}

// A capsule: the segment a..b (relative to the origin) grown by r. Its sides first, then its two ends.
Exact RayCapsule(const Ray& ray, double ax, double ay, double bx, double by, double r, double size, double& t, double& nx,
                 double& ny) {
    if (OriginToSegment(ax, ay, bx, by) - r <= NearStart(size)) return Exact::Undecided;
    const double ex = bx - ax, ey = by - ay;
    const double length = std::sqrt(ex * ex + ey * ey);
    if (length == 0.0) return Exact::Undecided;
    const double ux = ex / length, uy = ey / length; // along the segment
    const double vx = -uy, vy = ux;                  // across it
    // The origin and direction in the segment's frame (a at 0).
    const double x = -(ax * ux + ay * uy), y = -(ax * vx + ay * vy);
    const double dx = ray.dx * ux + ray.dy * uy, dy = ray.dx * vx + ray.dy * vy;
    if ((y > r && dy < 0.0) || (y < -r && dy > 0.0)) {
        const double side = y > r ? r : -r;
        const double s = (side - y) / dy;
        const double along = x + s * dx;
        if (along >= 0.0 && along <= length) {
            if (s > ray.reach) return Exact::Miss;
            t = s;
            nx = y > r ? vx : -vx;
            ny = y > r ? vy : -vy;
            return Exact::Hit;
        }
    }
    if (r <= 0.0) return Exact::Undecided; // a bare segment's ends are points: the sweep's touch rule decides
    double best = 0.0, end = 0.0;
    bool found = false;
    for (const auto& [cx, cy] : {std::pair{ax, ay}, std::pair{bx, by}})
        if (RayDisc(ray, cx, cy, r, end) && (!found || end < best)) {
            best = end;
            nx = (ray.dx * end - cx) / r;
            ny = (ray.dy * end - cy) / r;
            found = true;
        }
    if (!found) return Exact::Miss;
    t = best;
    return Exact::Hit;
}
} // namespace

bool ConvexShape2D::RayCast(glm::vec2 origin, glm::vec2 dir, float maxDistance, const ConvexShape2D& target, CastHit2D& hit) {
    if (target.count == 0) return false;
    // As the sweep: dir is a unit direction, and one much shorter only finds what the ray starts in.
    const bool aimed = maxDistance > 0.0f && dir.x * dir.x + dir.y * dir.y >= 0.5f && std::isfinite(maxDistance);
    Exact exact = Exact::Undecided;
    double t = 0.0, nx = 0.0, ny = 0.0;
    if (aimed && std::isfinite(origin.x) && std::isfinite(origin.y)) {
        const Ray ray{origin.x, origin.y, dir.x, dir.y, maxDistance};
        const float extent = std::max(std::max(std::fabs(target.lower.x), std::fabs(target.lower.y)),
                                      std::max(std::fabs(target.upper.x), std::fabs(target.upper.y)));
        const double size = std::max(static_cast<double>(extent), std::max(std::fabs(ray.px), std::fabs(ray.py)));
        if (!std::isfinite(size)) return Sweep(Point(origin), dir, maxDistance, target, hit);
        const double r = target.radius;
        if (target.kind == Kind::Box && target.count == 4 && r == 0.0) {
            exact = RayBox(ray, target.points, size, t, nx, ny);
        } else if (target.count == 2) {
            exact = RayCapsule(Unit(ray), target.points[0].x - ray.px, target.points[0].y - ray.py, target.points[1].x - ray.px,
                               target.points[1].y - ray.py, r, size, t, nx, ny);
        } else if (target.count == 1 && r > 0.0) {
            const double cx = target.points[0].x - ray.px, cy = target.points[0].y - ray.py;
            if (std::sqrt(cx * cx + cy * cy) - r > NearStart(size)) {
                const Ray unit = Unit(ray);
                exact = RayDisc(unit, cx, cy, r, t) ? Exact::Hit : Exact::Miss;
                if (exact == Exact::Hit) {
                    nx = (unit.dx * t - cx) / r;
                    ny = (unit.dy * t - cy) / r;
                }
            }
        }
        if (exact == Exact::Hit) {
            hit.distance = static_cast<float>(t);
            hit.point = {static_cast<float>(ray.px + ray.dx * t), static_cast<float>(ray.py + ray.dy * t)};
            const double nl = std::sqrt(nx * nx + ny * ny);
            hit.normal = {static_cast<float>(nx / nl), static_cast<float>(ny / nl)};
            hit.startedInside = false;
            return true;
        }
        if (exact == Exact::Miss) return false;
    }
    return Sweep(Point(origin), dir, maxDistance, target, hit);
}

} // namespace engine

