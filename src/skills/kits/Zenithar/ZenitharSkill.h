#pragma once
// Zenithar's normal skill: a beam (AimedBeam) shown in front of the hero at the spawn event, aimed at a bone
// of the opponent; it drifts towards the hero's offset point, re-aims every frame and strikes on its clock
// with the beam's box at its full size and turn. Every landed strike, in the hero's direction of that moment,
// sticks the phase's effect record 0 on that bone. The skill ends with its one phase.
#include <string>

#include "skills/kits/common/BaseKitSkill.h"

class ZenitharSkill : public BaseKitSkill {
public:
    std::string nameParentOpponentBody;

    KF_FIELDS_DERIVED(ZenitharSkill, BaseKitSkill, nameParentOpponentBody)

    engine::Ref<engine::GameObject> mParentOpponentBody;
    glm::vec3 mV3TargetDirCollider{1.0f, 0.0f, 0.0f};

    void StartSkill(BaseCharacter* _owner) override;
    void OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) override;
    void EndSkill() override;
    void EventCheckSpawnBullet() override;
    void EventCheckPlaySound() override;

protected:
    void FrameWork() override;

private:
    void SpawnEffect();
};
