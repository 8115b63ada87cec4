#pragma once
// Stormund's normal skill: the hero throws a prop (spawn event) that flies out past the point where the
// opponent stood at the throw, or until it strikes, then back to the throw point (BoomerangFlight, tested by
// the owner's current facing); back home, the catch phase plays and the skill ends. The prop strikes once.
#include "skills/kits/common/BaseKitSkill.h"
#include "skills/kits/common/BoomerangFlight.h"

class StormundSkill : public BaseKitSkill {
public:
    BoomerangFlight mFlight;

    void StartSkill(BaseCharacter* _owner) override;
    void OnMoving() override;
    void OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) override;
    void SpawnHitEffect() override;
    void EndSkill() override;
    void EventCheckSpawnBullet() override;
    void EventCheckPlaySound() override;

protected:
    void FrameWork() override;
    void FixedUpdate() override;

private:
    bool PropShown() const;
    // The prop's turn for its way back (or out) by the owner's facing now.
    void FaceProp(bool returning);
};
