#pragma once
// A projectile launched at a point that strikes more than once: it flies in frames along its own right
// vector, drops out below height 0, casts every frame until its first strike and then on a clock, one hit
// event of its kit's phase per cast, each cast waiting the `durationEffectHitted` of the event last used.
// The shape it casts is its kind's (a box for one kit, a circle for another).
#include <functional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "data/tables/HitEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/physics/RaycastHit2D.h"

class BaseCharacter;

struct HomingProjectileData {
    engine::Ref<engine::GameObject> propObject;
    glm::vec3 offset{0.0f, 0.0f, 0.0f}; // launch offset: x along the given right vector, y up
    bool canHitted = false;
    bool canMoving = false;
    bool isFirstHitted = false;
    float moveSpeed = 0.0f;           // world units per second
    float durationCheckHitted = 0.0f; // game time of the next clock cast

    KF_FIELDS(HomingProjectileData, propObject, offset, canHitted, canMoving, isFirstHitted, moveSpeed)

    virtual ~HomingProjectileData() = default;

    // Set by the owning kit when the skill object is created.
    std::function<void(BaseCharacter* fighter, const glm::vec3& point)> actionOnHittedOpponent;

    // Oriented by `right`, placed at (origin x + offset.x * r, origin y + offset.y, 0) with r the x of its right
    // vector, then turned to fly at `aimAt`; shown and armed, the clock due at `nextCheck`.
    void CheckSpawnBullet(const glm::vec3& origin, const glm::vec3& right, const glm::vec3& aimAt, float nextCheck);
    // One frame of flight along its right vector; below height 0 it stops (canMoving false) and `onFall` runs.
    void OnMoving(const std::function<void()>& onFall);
    // One frame of the strike clock while armed: with no hit event left at `indexHitted` it disarms; before the
    // first strike it casts every frame with `current` and pushes the clock on; after it, once the clock is
    // due, the event at the index becomes `current`, the clock moves on by its durationEffectHitted, the
    // projectile casts and the index advances. `now` is the game time.
    void RunHitClock(float now, const std::vector<HitEvent>& events, int& indexHitted, HitEvent& current,
                     const glm::vec2& direction, uint32_t targetMask, bool ownerIsNpc);
    // One cast: a clash disarms and hides the projectile (no effect); an enemy hit area calls
    // actionOnHittedOpponent.
    void CheckHit(const glm::vec2& direction, uint32_t targetMask, bool ownerIsNpc);

    bool Shown() const;
    void Disarm();

protected:
    virtual std::vector<engine::RaycastHit2D> Cast(const glm::vec2& direction, uint32_t targetMask) const = 0;
};
