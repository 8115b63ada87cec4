#pragma once
// Vanguardo's normal skill: the throw (spawn event, skipped and the prop hidden while the owner is hit or
// parked) puts the prop in front of the hero, its local scale z signed by the facing; it flies out past the
// point where the opponent stood at the throw, or until it strikes, then back to the throw point
// (BoomerangFlight, tested by the owner's current facing; a prop exactly on a point waits a step); it casts its
// circle each frame until its one strike. Back home the catch phase plays and the skill ends.
#include "skills/kits/common/BaseKitSkill.h"
#include "skills/kits/common/BoomerangFlight.h"

class VanguardoSkill : public BaseKitSkill {
public:
    BoomerangFlight mFlight;

    void StartSkill(BaseCharacter* _owner) override;
    void OnMoving() override;
    void OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) override;
    void SpawnHitEffect() override;
    void EndSkill() override;
    void EventCheckSpawnBullet() override;
    void EventCheckPlaySound() override { SoundStep(); }

    bool PropShown() const;

protected:
    void FrameWork() override;
    void FixedUpdate() override;
};
