#pragma once
// Talvok's normal skill: the hero dashes at the opponent (distance dash, wall stop) until close enough or in
// body contact, then plays the strike phase: at its spawn event a strike object shows in front of the hero
// and the hit circle in front of the hero is cast on the hit clock, one hit event after another. A Hard hit
// lifts the backdrop. The skill ends with the strike phase.
#include "skills/kits/common/BaseKitSkill.h"

class TalvokSkill : public BaseKitSkill {
public:
    void StartSkill(BaseCharacter* _owner) override;
    void OnMoving() override;
    void OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) override;
    void EndSkill() override;
    void EventCheckSpawnBullet() override;
    void EventCheckPlaySound() override;

protected:
    void ResetAllSetting() override;
    void FrameWorkAfterTimeline() override;
};
