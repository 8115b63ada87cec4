#pragma once
// Tarrax's ultimate: phase 0 a distance dash with the wall stop; on arrival phase 1, the grab and lunge, whose
// end starts phase 2, the finish (EndSkill). Phase 1's events: spawn effect, prop 0 at the owner; spawn
// bullet, prop 1 on the opponent (a child of the opponent's transform, so it follows knock-backs; reached
// only through its weak handle); move bullet, the lunge: the owner's transform moves straight at a point
// fixed then, targetPosX ahead, not through the physics controller, and every physics step near the view
// edge, on the point or on contact casts the next shaped box until a hit lands or none is left; a landed
// lunge hit starts prop 1's removal timer (despawn events start it too). The timer counts frame time and is
// zeroed only at phase starts, so a second start within a phase removes the prop in the next frame.
#include <vector>

#include <glm/vec3.hpp>

#include "skills/kits/common/DashStrikeKit.h"

class TarraxUltimate : public DashStrikeKit {
public:
    std::vector<ProjectileData> arrayProjectileData; // 0 at the owner, 1 on the opponent
    float charMoveToHitSpeed = 0.0f;
    float targetPosX = 0.0f;
    float durationDespawnEffect = 0.0f;

    KF_FIELDS_DERIVED(TarraxUltimate, BaseKitSkill, arrayProjectileData, charMoveToHitSpeed, targetPosX,
                      durationDespawnEffect)

    glm::vec3 mTargetOnOpponent{0.0f};
    bool mCanMovingToHitted = false;
    bool mCanDespawnObj = false;
    float runDeltalTimeDespawn = 0.0f;

    void OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) override;
    void EventCheckHitData() override;
    void EventCheckSpawnBullet() override;
    void EventCheckMoveBullet() override;
    void EventCheckSpawnEffect() override;
    void EventCheckDespawnObj() override { mCanDespawnObj = true; }

    // Prop i of the template, or null (past the list, or gone with a destroyed opponent).
    engine::GameObject* Prop(size_t index) const;

protected:
    std::function<void()> StrikePhaseEnd() override;
    void ResetAllSetting() override;
    void Awake() override;
    void FixedUpdate() override;
    void FrameWorkAfterTimeline() override;
    void OnDashKitEnd() override;

private:
    void Lunge();
    // Prop 1 back under the skill object, hidden; a prop gone with its opponent is skipped (logged).
    void RemoveGrabProp();
    bool mGrabOnOpponent = false;
};
