#pragma once
// The default normal skill: at its spawn event a prop shows in front of the owner, and from the next frame
// a thin box swept through it strikes once (one hit event per frame until a strike or the events run out).
// Effects show on the owner's hand. Ends with its phase, on a clash (at the frame's end), or when its owner
// is hit or parked (then without a report: the owner has left the skill state).
#include <string>
#include <vector>

#include "skills/kits/common/BaseKitSkill.h"

class DefaultSkill : public BaseKitSkill {
public:
    // The sweep: a box at most this wide, swept over the rest of the template box's width (at least kMinSweep).
    static constexpr float kSweepWidth = 0.1f;
    static constexpr float kMinSweep = 0.01f;

    std::vector<EffectUltimateData> arrayEffectUltimate;
    std::string nameParentHand;

    KF_FIELDS_DERIVED(DefaultSkill, BaseKitSkill, arrayEffectUltimate, nameParentHand)

    engine::Ref<engine::GameObject> _parentHand;

    void StartSkill(BaseCharacter* _owner) override;
    void EndSkill() override;
    void OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) override;
    void EventCheckSpawnBullet() override;
    void EventCheckPlaySound() override;
    void EventCheckSpawnEffect() override;

protected:
    void Awake() override;
    void OnOwnerStopped() override {}
    void FrameWork() override;
};
