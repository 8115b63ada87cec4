/*
 * Moves and tests one projectile of a volley, with the prop's active state and canHitted together
 * telling whether it flies. CheckSpawnBullet arms it, then the kit calls OnMoving and CheckHit
 * each frame until something calls Disarm. Strikes and clashes are handed to the kit through
 * callbacks.
 */
#include "skills/kits/common/VolleyShotData.h"

#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "fight/BattleCamera.h"
#include "skills/kits/common/KitStops.h"
#include "skills/kits/common/KitTurn.h"

void VolleyShotData::CheckSpawnBullet(const glm::vec3& ownerPos, const glm::vec3& right) {
    engine::GameObject* prop = propObject.Get();
    if (prop == nullptr) return;
    engine::Transform& t = prop->GetTransform();
    KitTurn::SetRight(t, right);
    // Read after the turn, so the offset follows the facing: owner x 10, offset.x 2 and r -1 put
    // the shot at x 8.
    const float r = t.Right().x;
    t.SetPosition(glm::vec3(ownerPos.x + offset.x * r, ownerPos.y + offset.y, 0.0f));
    prop->SetActive(true);
    canHitted = true;
}

void VolleyShotData::OnMoving(const glm::vec3& direction, const std::function<void()>& onLeaveView) {
    engine::GameObject* prop = propObject.Get();
    if (prop == nullptr) return;
    engine::Transform& t = prop->GetTransform();
    t.Translate(direction * moveSpeed * static_cast<float>(engine::Time::DeltaTime()));
    BattleCamera* camera = KitStops::Camera();
    if (camera == nullptr) return;
    const float x = t.Position().x;
    // The comparison is strict: with the right edge at 8, a shot at x 13 is still in view and one
    // at 13.1 has left.
    if (x > camera->GetRight() + ViewMargin || x < camera->GetLeft() - ViewMargin) {
        if (onLeaveView) onLeaveView();
    }
}

ProjectileHits::Outcome VolleyShotData::CheckHit(const glm::vec2& direction, uint32_t targetMask, bool ownerIsNpc) {
    engine::GameObject* prop = propObject.Get();
    engine::CircleCollider2D* circle = circleCollider2D.Get();
    if (prop == nullptr || circle == nullptr) return ProjectileHits::Outcome::None;
    const auto hits = engine::Physics2D::CircleCastAll(circle->Bounds().Center(), circle->radius, direction,
                                                       0.0f, targetMask);
    return ProjectileHits::Resolve(
        hits, *prop, ownerIsNpc,
        [this](const glm::vec3& point) {
            // The clash disarms the shot before the callback runs. A strike does not disarm here,
            // which lets the kit decide whether the shot flies on.
            Disarm();
            if (actionSpawnHitEffect) actionSpawnHitEffect(point);
        },
        [this](BaseCharacter* fighter, const glm::vec3& point) {
            if (actionOnHittedOpponent) actionOnHittedOpponent(fighter, point, *this);
        });
}

bool VolleyShotData::InFlight() const {
    const engine::GameObject* prop = propObject.Get();
    return prop != nullptr && prop->ActiveSelf() && canHitted;
}

void VolleyShotData::Disarm() {
    canHitted = false;
    if (engine::GameObject* prop = propObject.Get()) prop->SetActive(false);
}

const HitEvent* VolleyShotData::TakeSharedHitEvent(const std::vector<HitEvent>& events, int& indexHitted) {
    // With 2 events, indexes 0 and 1 are handed out; at 2 the result is null and the index stays.
    // The pointer refers into the caller's list.
    if (indexHitted < 0 || indexHitted >= static_cast<int>(events.size())) return nullptr;
    return &events[static_cast<size_t>(indexHitted++)];
}
