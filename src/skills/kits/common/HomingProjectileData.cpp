/*
 * Drives a projectile that flies at a point and can strike repeatedly. CheckSpawnBullet aims,
 * shows and arms it; from then on OnMoving handles flight and RunHitClock decides when CheckHit
 * casts, with the shape supplied by the subclass's Cast. The flags canMoving and canHitted are
 * separate, so flight and striking can end at different times.
 */
#include "skills/kits/common/HomingProjectileData.h"

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "skills/kits/common/ProjectileHits.h"
#include "skills/kits/common/KitTurn.h"

void HomingProjectileData::CheckSpawnBullet(const glm::vec3& origin, const glm::vec3& right, const glm::vec3& aimAt,
                                            float nextCheck) {
    engine::GameObject* prop = propObject.Get();
    if (prop == nullptr) return;
    engine::Transform& t = prop->GetTransform();
    KitTurn::SetRight(t, right);
    // The first turn exists only to get the side for the offset: origin x 4, offset.x 1.5 and a
    // left facing give a start at x 2.5.
    const float r = t.Right().x;
    const glm::vec3 start(origin.x + offset.x * r, origin.y + offset.y, 0.0f);
    t.SetPosition(start);
    const glm::vec3 toward = aimAt - start;
    // A target on top of the start has no direction, and normalizing a zero vector would give NaN,
    // so the facing from `right` stays.
    if (glm::length(toward) > 1e-6f) KitTurn::SetRight(t, glm::normalize(toward));
    prop->SetActive(true);
    isFirstHitted = false;
    canHitted = true;
    canMoving = true;
    durationCheckHitted = nextCheck;
}

// canMoving is not tested here: the caller must stop on it, or each further call below height 0
// runs onFall again.
void HomingProjectileData::OnMoving(const std::function<void()>& onFall) {
    engine::GameObject* prop = propObject.Get();
    if (prop == nullptr) return;
    engine::Transform& t = prop->GetTransform();
    t.Translate(t.Right() * moveSpeed * static_cast<float>(engine::Time::DeltaTime()));
    if (t.Position().y < 0.0f) {
        canMoving = false;
        if (onFall) onFall();
    }
}

void HomingProjectileData::RunHitClock(float now, const std::vector<HitEvent>& events, int& indexHitted,
                                       HitEvent& current, const glm::vec2& direction, uint32_t targetMask,
                                       bool ownerIsNpc) {
    if (!canHitted) return;
    // Running out of events ends the casts but leaves the prop visible, unlike Disarm.
    if (indexHitted < 0 || indexHitted >= static_cast<int>(events.size())) {
        canHitted = false;
        return;
    }
    if (isFirstHitted) {
        if (now < durationCheckHitted) return;
        current = events[static_cast<size_t>(indexHitted)];
        // Counted from `now`, not from the old due time, so a late frame shifts all later casts: a
        // cast at 10.0 with 0.2 makes the next due at 10.2. `current` and the clock are set before
        // the cast, so the strike callback runs with both already updated.
        durationCheckHitted = now + current.durationEffectHitted;
        CheckHit(direction, targetMask, ownerIsNpc);
        ++indexHitted;
        return;
    }
    // Before the first strike the clock is not consulted and the index stays put, so these casts
    // use up no event.
    CheckHit(direction, targetMask, ownerIsNpc);
    durationCheckHitted = now + current.durationEffectHitted;
}

void HomingProjectileData::CheckHit(const glm::vec2& direction, uint32_t targetMask, bool ownerIsNpc) {
    engine::GameObject* prop = propObject.Get();
    if (prop == nullptr) return;
    // Clash and strike differ: a clash disarms and hides the prop, while a strike leaves it armed
    // for the next cast.
    ProjectileHits::Resolve(
        Cast(direction, targetMask), *prop, ownerIsNpc, [this](const glm::vec3&) { Disarm(); },
        [this](BaseCharacter* fighter, const glm::vec3& point) {
            if (actionOnHittedOpponent) actionOnHittedOpponent(fighter, point);
        });
}

bool HomingProjectileData::Shown() const {
    const engine::GameObject* prop = propObject.Get();
    return prop != nullptr && prop->ActiveSelf();
}

void HomingProjectileData::Disarm() {
    canHitted = false;
    if (engine::GameObject* prop = propObject.Get()) prop->SetActive(false);
}
