/*
 * Tests the second projectile's circle where it stands: the cast has length zero, so the direction
 * does not extend its reach.
 */
#include "skills/kits/Crawlex/CrawlexSkillData.h"

#include "engine/physics/Physics2D.h"

std::vector<engine::RaycastHit2D> CrawlexUltimateData::Cast(const glm::vec2& direction, uint32_t targetMask) const {
    const engine::CircleCollider2D* circle = circleCollider2D.Get();
    // A record without a collider reports no hits.
    if (circle == nullptr) return {};
    return engine::Physics2D::CircleCastAll(circle->Bounds().Center(), circle->radius, direction, 0.0f, targetMask);
}
