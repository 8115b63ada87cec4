#pragma once
// Kairon's ultimate: one phase (EndSkill at its end). Spawn effect: the charge on the hand bone; spawn bullet:
// the beam in front of the hero (its offset z included), its box riding with it (oriented once at the start);
// each hit-data event with a hit event left casts the box where it stands at its own size; despawn events take
// the charge away first, then the beam. A Hard hit lifts the backdrop. The owner's items are hidden at the
// start and again at the end.
#include <string>

#include "skills/kits/common/BaseKitSkill.h"

class KaironUltimate : public BaseKitSkill {
public:
    ProjectileData chargeEfectData;
    std::string nameParentHand;

    KF_FIELDS_DERIVED(KaironUltimate, BaseKitSkill, chargeEfectData, nameParentHand)

    engine::Ref<engine::GameObject> mParentHand;

    void StartSkill(BaseCharacter* _owner) override;
    void OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) override;
    void EndSkill() override;
    void EventCheckHitData() override;
    void EventCheckSpawnBullet() override;
    void EventCheckPlaySound() override { SoundStep(); }
    void EventCheckSpawnEffect() override;
    void EventCheckDespawnObj() override;

protected:
    void Awake() override;
};
