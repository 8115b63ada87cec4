#pragma once
// The normal skill of a beam (AimedBeam): at its spawn event the hit event at the index becomes current, the
// beam shows at the owner's offset point aimed at the opponent's bone and its clock is armed; every frame the
// owner faces the opponent, the beam drifts and re-aims, and when the clock is due the kit casts (its own
// shape) with the next hit event, or the clock stops once they have run out. Strikes use the owner's direction
// of the moment. The end puts the beam back under the skill object and reloads the skill state while the
// owner is still in it.
#include <string>

#include "skills/kits/common/BaseKitSkill.h"

class AimedBeamSkill : public BaseKitSkill {
public:
    std::string nameParentOpponentBody;

    KF_FIELDS_DERIVED(AimedBeamSkill, BaseKitSkill, nameParentOpponentBody)

    engine::Ref<engine::GameObject> mParentOpponentBody;
    glm::vec3 mV3TargetDirCollider{1.0f, 0.0f, 0.0f};

    void OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) override;
    void EndSkill() override;
    void EventCheckSpawnBullet() override;
    void EventCheckPlaySound() override;

protected:
    // The opponent's bone by nameParentOpponentBody.
    void LookUpBone();
    // The spawn event looks the bone up (else the kit did at its start).
    virtual bool LooksUpBoneAtSpawn() const = 0;
    // The kit's cast with the current hit event, along mV3TargetDirCollider.
    virtual void CastBeam() = 0;
    // After a landed strike.
    virtual void OnBeamStrike() {}
    void FrameWork() override;
};
