#pragma once
// The hit walk of a kit's own projectile (a volley shot, a homing projectile): the hits are read in the
// order the cast returned them, and the first clash or the first enemy hit area ends the walk. A projectile
// tagged "SMALL_SKILL" clashes with either side's skill colliders; any projectile meets the enemy's hit areas
// ("PLAYER" for a computer owner, else "NPC"). A hit on such a collider without a hit area is passed over
// and logged.
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/RaycastHit2D.h"

class BaseCharacter;

namespace engine {
class GameObject;
}

class ProjectileHits {
public:
    enum class Outcome { None, Clash, Hit };
    using ClashAction = std::function<void(const glm::vec3& point)>;
    using HitAction = std::function<void(BaseCharacter* fighter, const glm::vec3& point)>;

    static Outcome Resolve(const std::vector<engine::RaycastHit2D>& hits, const engine::GameObject& projectile,
                           bool ownerIsNpc, const ClashAction& onClash, const HitAction& onHit);
};
