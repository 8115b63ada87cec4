#pragma once
// The big boss's bullet: started by a bullet combo step, it shows its prop at the owner at once and strikes
// on a clock (hit event after hit event, each the previous one's durationCheckHitted later, in absolute
// game time) until the events run out. Ends 2 s after its spawn event, at a stop event, on a clash, or when
// its owner is hit, knocked out or parked (then the owner's ultimate backdrop closes, if it has one, and its
// items hide). It sends no reload message of its own.
#include "skills/kits/common/BaseKitSkill.h"

class Boss_Hit_03 : public BaseKitSkill {
public:
    static constexpr float kLife = 2.0f;

    void StartSkill(BaseCharacter* _owner) override;
    void EndSkill() override;
    void OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) override;
    void EventCheckSpawnBullet() override;
    void EventCheckStopBullet() override;
    void EventCheckPlaySound() override;

protected:
    void ResetAllSetting() override;
    void OnOwnerStopped() override;
    void FrameWork() override;

private:
    // At the owner plus (offset.x x the prop's right x, offset.y), z 0, its orientation kept; shown.
    void ShowProp();
};
