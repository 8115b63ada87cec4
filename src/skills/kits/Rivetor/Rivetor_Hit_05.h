#pragma once
// Rivetor's combo bullet: a bullet of the combo's bullet move. At its start a projectile shows in front of the
// fighter; it casts once per frame, one hit event per cast, until a cast strikes or the hit events run out,
// and stays shown until the stop event of its timeline ends it. It never touches the fighter's state.
#include "skills/kits/common/BaseKitSkill.h"

class Rivetor_Hit_05 : public BaseKitSkill {
public:
    void StartSkill(BaseCharacter* _owner) override;
    void OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) override;
    void EndSkill() override;
    void EventCheckStopBullet() override;
    void EventCheckPlaySound() override;

protected:
    void OnOwnerStopped() override {}
    void FrameWork() override;
};
