#pragma once
// Zenithar's normal skill: a beam (AimedBeamSkill) aimed at a bone of the opponent looked up at the start,
// striking on its clock with the beam's box at its full size and turn. Every landed strike sticks the phase's
// effect record 0 on that bone. The skill ends with its one phase.
#include "skills/kits/common/AimedBeamSkill.h"

class ZenitharSkill : public AimedBeamSkill {
public:
    void StartSkill(BaseCharacter* _owner) override;

protected:
    bool LooksUpBoneAtSpawn() const override { return false; }
    void CastBeam() override;
    void OnBeamStrike() override { SpawnEffect(); }

private:
    void SpawnEffect();
};
