#pragma once
// Brawnox's normal skill: a distance dash (wall stop) at the opponent, then the strike phase, whose hit-data
// events cast the box in front of the hero and show the strike effect (not while the hero is being hit).
// Every hit-data event starts a 1.5 s end timer; the first to run out ends the skill, as does the end of the
// strike phase.
#include "skills/kits/common/BaseKitSkill.h"

class BrawnoxSkill : public BaseKitSkill {
public:
    static constexpr float StrikeTimeLimit = 1.5f;

    void StartSkill(BaseCharacter* _owner) override;
    void OnMoving() override;
    void OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) override;
    void EndSkill() override;
    void EventCheckHitData() override;
    void EventCheckPlaySound() override;
};
