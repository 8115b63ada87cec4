/*
 * Sorts a projectile's cast results into a clash, a strike on an enemy fighter or nothing. Resolve
 * walks the hits in order and calls at most one callback, and the outcome is returned even if that
 * callback is empty.
 */
#include "skills/kits/common/ProjectileHits.h"

#include "data/record/GlobalInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "fight/character/BaseCharacter.h"
#include "fight/character/HitboxArea.h"

ProjectileHits::Outcome ProjectileHits::Resolve(const std::vector<engine::RaycastHit2D>& hits,
                                                const engine::GameObject& projectile, bool ownerIsNpc,
                                                const ClashAction& onClash, const HitAction& onHit) {
    const bool small = projectile.CompareTag(GlobalInfo::nameTagOrLayerSkill);
    const std::string& enemyTag = ownerIsNpc ? GlobalInfo::nameTagOrLayerPlayer : GlobalInfo::nameTagOrLayerNPC;
    for (const engine::RaycastHit2D& hit : hits) {
        engine::GameObject* other = hit.Object();
        // The projectile's own collider can be among the hits and must not clash with itself.
        if (other == nullptr || other == &projectile) continue;
        const glm::vec3 point(hit.point.x, hit.point.y, 0.0f);
        // Order decides: a skill collider listed before an enemy hit area gives a clash and the
        // fighter is not struck. A projectile without the small tag walks on past skill colliders.
        if (small && (other->CompareTag(GlobalInfo::nameTagOrLayerSkill) ||
                      other->CompareTag(GlobalInfo::nameTagOrLayerUltimate))) {
            if (onClash) onClash(point);
            return Outcome::Clash;
        }
        if (other->CompareTag(enemyTag)) {
            auto* area = other->GetComponent<HitboxArea>();
            BaseCharacter* fighter = area ? area->parent.Get() : nullptr;
            if (fighter == nullptr) {
                engine::Log::Warning(projectile.Name(), ": a hit on ", other->Path(),
                                     " has no hit area with a fighter; passed over");
                // Goes on instead of ending the walk, so a valid hit area later in the list can
                // still be struck.
                continue;
            }
            if (onHit) onHit(fighter, point);
            return Outcome::Hit;
        }
    }
    return Outcome::None;
}
