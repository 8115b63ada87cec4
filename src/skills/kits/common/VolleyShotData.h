#pragma once
// One shot of a volley: a prop inside the skill template that is launched from the owner, flies in frames
// (frame time, not physics steps) along a direction its kit gives, and casts its circle every frame until it
// strikes, clashes or is 5 world units past a view edge. The shots of a volley share their kit's hit index:
// a shot that meets the opponent once the hit events have run out passes through (TakeSharedHitEvent).
#include <functional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "data/tables/HitEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/physics/CircleCollider2D.h"
#include "skills/kits/common/ProjectileHits.h"

class BaseCharacter;

struct VolleyShotData {
    // How far past a view edge a shot flies before it counts as gone.
    static constexpr float ViewMargin = 5.0f;

    engine::Ref<engine::GameObject> propObject;
    engine::Ref<engine::CircleCollider2D> circleCollider2D;
    glm::vec3 offset{0.0f, 0.0f, 0.0f}; // x forward, y up
    bool canHitted = false;
    float moveSpeed = 0.0f; // world units per second

    KF_FIELDS(VolleyShotData, propObject, circleCollider2D, offset, canHitted, moveSpeed)

    // Set by the owning kit when the skill object is created.
    std::function<void(BaseCharacter* fighter, const glm::vec3& point, VolleyShotData& shot)> actionOnHittedOpponent;
    // Set by kits that show a clash; a clash without it shows nothing.
    std::function<void(const glm::vec3& point)> actionSpawnHitEffect;

    // Oriented by `right`, placed at (owner x + offset.x * r, owner y + offset.y, 0) with r the x of its right
    // vector, shown, armed.
    void CheckSpawnBullet(const glm::vec3& ownerPos, const glm::vec3& right);
    // One frame of flight along `direction`; `onLeaveView` runs when the shot is past a view edge by the margin.
    void OnMoving(const glm::vec3& direction, const std::function<void()>& onLeaveView);
    // Circle cast of distance 0 at the centre of the circle's bounds, against the mask; a clash disarms and
    // hides the shot and calls actionSpawnHitEffect when set, an enemy hit area calls actionOnHittedOpponent.
    // What ended the walk: nothing, a clash or a strike.
    ProjectileHits::Outcome CheckHit(const glm::vec2& direction, uint32_t targetMask, bool ownerIsNpc);

    // The prop exists, is shown and the shot is armed.
    bool InFlight() const;
    // Disarmed and hidden.
    void Disarm();

    // True when any shot of the list is still armed.
    template <class Shot> static bool AnyArmed(const std::vector<Shot>& shots) {
        for (const Shot& s : shots)
            if (s.canHitted) return true;
        return false;
    }
    // The volley's next hit event, if one is left (the index advances); null when they have run out.
    static const HitEvent* TakeSharedHitEvent(const std::vector<HitEvent>& events, int& indexHitted);
};
