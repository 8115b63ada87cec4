#pragma once
// The default ultimate: phase 0 dashes the owner at the opponent each physics step (a distance dash with
// the wall stop); on arrival phase 1 strikes with timed box hits, each starting a 1.5 s end timer. Ends at
// the first timer, at the end of phase 1, at a wall during the run, or when its owner is hit or parked
// (the backdrop closes through the reload message).
#include <vector>

#include "skills/kits/common/BaseKitSkill.h"

class DefaultUltimate : public BaseKitSkill {
public:
    static constexpr float kEndAfterHit = 1.5f;

    std::vector<EffectUltimateData> arrayEffectUltimate;

    KF_FIELDS_DERIVED(DefaultUltimate, BaseKitSkill, arrayEffectUltimate)

    void StartSkill(BaseCharacter* _owner) override;
    void EndSkill() override;
    void OnMoving() override;
    void OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) override;
    void EventCheckHitData() override;
    void EventCheckPlaySound() override;
    void EventCheckSpawnEffect() override;

protected:
    void Awake() override;
};
