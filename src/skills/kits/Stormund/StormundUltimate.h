#pragma once
// Stormund's ultimate, three phases with an enlarged body collider throughout: a jump (the hero moves at its
// jump speed while the events allow), a run at its run speed until body contact (a wall while both fighters
// face the same way ends it), and the combo played on contact. The combo's hit-data events cast the box
// sized per hit event; the first one is retried every frame until it connects, a multiple-hit event starts
// clock hits with the box as it was placed, and the first combo hit that lands starts a second event list.
// Spawn events show the weapon glow on hand item 0 with the powered-up weapon (local Euler (0, 0, 90)) and an
// effect at the hero; while the second list runs they show the effect at the opponent instead, as does the
// last hit event of a phase after the jump.
#include <vector>

#include "skills/kits/common/BaseKitSkill.h"
#include "skills/kits/common/SecondEventList.h"

class StormundUltimate : public BaseKitSkill {
public:
    float charJumpMoveSpeed = 0.0f;
    glm::vec2 expenSize{0.0f};
    std::vector<EventActionSkill> arrayEventActionOpponent;

    KF_FIELDS_DERIVED(StormundUltimate, BaseKitSkill, charJumpMoveSpeed, expenSize, arrayEventActionOpponent)

    engine::Ref<engine::GameObject> mParentHand;
    SecondEventList mSecondList;
    bool mCanCheckHittedOpponent = false;
    bool mIsFirstHittedOpponent = false;
    bool mIsMultipleHitted = false;
    float mCurrentMoveSpeed = 0.0f;
    int32_t mIndexAnim = 0;

    void StartSkill(BaseCharacter* _owner) override;
    void OnMoving() override;
    void OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) override;
    void EndSkill() override;
    void EventCheckHitData() override;
    void EventCheckMultipleHitData() override;
    void EventCheckSpawnBullet() override;
    void EventCheckMoveBullet() override;
    void EventCheckStopBullet() override;
    void EventCheckPlaySound() override;

    void SpawnEffect(const glm::vec3& pos, const EffectData& effectData);
    void SpawnEffectPowerUpWeapon(engine::GameObject& parent, const EffectData& effectData);

protected:
    void OnOwnerStopped() override;
    void FrameWork() override;
    void FrameWorkAfterTimeline() override;

private:
    void EndOfJump();
    void CastBoxWhereItIs();
    void SpawnAtOpponent(int effectIndex);
};
