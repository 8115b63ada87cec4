#pragma once
// Rivetor's ultimate: after a wind-up phase the hero runs with a fist box on the hand (thin swept every frame)
// until the fist connects; the run stops 0.5 inside the view edge or at a wall while both fighters face the
// same way, as a contact dash does. The fist strike (or a projectile's, should one strike first) starts the
// volley phase, whose spawn events show projectiles aimed at the opponent's bone, each striking on the clock
// with the laser box swept along its aim; a stop event hides the last one. Every strike goes in the hero's
// direction of that moment.
#include <string>
#include <vector>

#include "skills/kits/common/BaseKitSkill.h"

class RivetorUltimate : public BaseKitSkill {
public:
    std::vector<ProjectileData> arrayProjectileData;
    std::string nameParentHand;
    std::string nameParentOpponentBody;
    engine::Ref<engine::BoxCollider2D> boxColliderLazer2D;

    KF_FIELDS_DERIVED(RivetorUltimate, BaseKitSkill, arrayProjectileData, nameParentHand, nameParentOpponentBody,
                      boxColliderLazer2D)

    engine::Ref<engine::GameObject> mParentHand;
    engine::Ref<engine::GameObject> mParentOpponentBody;
    glm::vec3 mV3TargetDirCollider{1.0f, 0.0f, 0.0f};
    bool mIsFirstHitted = false; // the fist has struck
    int32_t mIndexProjectile = 0;

    void StartSkill(BaseCharacter* _owner) override;
    void OnMoving() override;
    void OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) override;
    void EndSkill() override;
    void EventCheckSpawnBullet() override;
    void EventCheckStopBullet() override;
    void EventCheckPlaySound() override;

protected:
    void Awake() override;
    void FrameWork() override;

private:
    void EndOfWindUp();
    void PutFistAway();
};
