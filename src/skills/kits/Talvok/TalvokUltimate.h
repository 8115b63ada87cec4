#pragma once
// Talvok's ultimate: one long phase driven by its timeline. The move events run the hero at its run or jump
// speed until body contact (0.5 inside the view edge ends the ultimate), hit-data events cast the box sized
// and turned per hit event, and the spawn event launches a projectile at the opponent (with a pooled effect
// facing the opponent's bone): it strikes every frame until its first strike, then on its clock, flies on
// through the opponent, drops out below height 0 and vanishes after its life. Every frame the hero faces the
// opponent and retakes the kit direction before the end check.
//
// The projectile's record is `projectileUltimateData`: the kit base already names its prop record
// `projectileData`.
#include <string>

#include "data/tables/EffectData.h"
#include "engine/core/Routine.h"
#include "skills/kits/Talvok/TalvokUltimateData.h"
#include "skills/kits/common/BaseKitSkill.h"

class TalvokUltimate : public BaseKitSkill {
public:
    TalvokUltimateData projectileUltimateData;
    EffectData effectBulletData;
    std::string nameParentOpponentBody;
    float charJumpMoveSpeed = 0.0f;

    KF_FIELDS_DERIVED(TalvokUltimate, BaseKitSkill, projectileUltimateData, effectBulletData, nameParentOpponentBody,
                      charJumpMoveSpeed)

    engine::Ref<engine::GameObject> mParentOpponentBody;
    float mCurrentMoveSpeed = 0.0f;
    glm::vec2 mV3TargetDirCollider{0.0f};

    void StartSkill(BaseCharacter* _owner) override;
    void OnMoving() override;
    void OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) override;
    void EndSkill() override;
    void EventCheckHitData() override;
    void EventCheckSpawnBullet() override;
    void EventCheckMoveBullet() override;
    void EventCheckMoveJump() override;
    void EventCheckStopBullet() override;
    void EventCheckPlaySound() override;

    void ActionOnHittedOpponent(BaseCharacter* fighter, const glm::vec3& point);
    engine::Routine CheckDeSpawn(float duration);

protected:
    void Awake() override;
    void OnFrameBegin() override;
    void FrameWork() override;

private:
    void SpawnBulletEffect(const glm::vec3& pos);
};
