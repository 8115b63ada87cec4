#pragma once
// Rivetor's normal skill, three phases: a beam (AimedBeamSkill) shown at the spawn event, aimed at a bone of
// the opponent looked up there, striking on its clock with a thin box swept along the aim. The beam goes when
// the second phase ends; the skill ends with the third.
#include "skills/kits/common/AimedBeamSkill.h"

class RivetorSkill : public AimedBeamSkill {
public:
    void StartSkill(BaseCharacter* _owner) override;

protected:
    bool LooksUpBoneAtSpawn() const override { return true; }
    void CastBeam() override;
};
