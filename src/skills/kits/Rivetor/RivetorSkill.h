#pragma once
// Rivetor's normal skill, three phases: at a spawn event a beam shows in front of the hero, aimed at a bone
// of the opponent (AimedBeam); while it stays it drifts towards the hero's offset point, re-aims every frame
// and strikes on its clock with a thin box swept along the aim, each strike in the hero's direction of that
// moment. The beam goes when the second phase ends; the skill ends with the third. The hero keeps facing the
// opponent.
#include <string>

#include "skills/kits/common/BaseKitSkill.h"

class RivetorSkill : public BaseKitSkill {
public:
    std::string nameParentOpponentBody;

    KF_FIELDS_DERIVED(RivetorSkill, BaseKitSkill, nameParentOpponentBody)

    engine::Ref<engine::GameObject> mParentOpponentBody;
    glm::vec3 mV3TargetDirCollider{1.0f, 0.0f, 0.0f};

    void StartSkill(BaseCharacter* _owner) override;
    void OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) override;
    void EndSkill() override;
    void EventCheckSpawnBullet() override;
    void EventCheckPlaySound() override;

protected:
    void FrameWork() override;
};
