#pragma once
// Ashvar's normal skill: one phase in place (EndSkill at its end); hit-data events cast the box at its own
// size (it is only cast: disabled when the object is made), the spawn-effect event shows the prop in front of
// the hero.
#include "skills/kits/common/BaseKitSkill.h"

class AshvarSkill : public BaseKitSkill {
public:
    void StartSkill(BaseCharacter* _owner) override;
    void OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) override;
    void EndSkill() override;
    void EventCheckHitData() override;
    void EventCheckPlaySound() override { SoundStep(); }
    void EventCheckSpawnEffect() override;

protected:
    void Awake() override;
};
