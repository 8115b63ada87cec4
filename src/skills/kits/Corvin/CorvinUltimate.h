#pragma once
// Corvin's ultimate: the hero throws a prop as the skill does; when it strikes, the prop sticks to the
// opponent's body, the template's two effects show at the opponent one after the other, and the phase's
// remaining hit events land one after another as a chain. The whole ultimate lasts as long as the stun of its
// first strike (4.5 s against a big boss), computed once for the object's life. A prop past a view edge
// stops at once and the ultimate ends 0.5 s later. There is no phase end: a throw that neither strikes nor
// leaves the view waits for the end check.
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Routine.h"
#include "skills/kits/common/BaseKitSkill.h"

class CorvinUltimate : public BaseKitSkill {
public:
    static constexpr float BigBossDuration = 4.5f;
    static constexpr float ViewExitDelay = 0.5f;

    std::vector<EffectUltimateData> arrayEffectUltimate; // entries 0 and 1, shown at the opponent
    std::string nameParentHand;
    std::string nameParentOpponentBody;
    engine::Ref<engine::Animator> animBullet;
    std::vector<std::string> arrayNameAnimBullet; // 1: played when thrown; 0: when the effects start

    KF_FIELDS_DERIVED(CorvinUltimate, BaseKitSkill, arrayEffectUltimate, nameParentHand, nameParentOpponentBody,
                      animBullet, arrayNameAnimBullet)

    engine::Ref<engine::GameObject> mParentHand;
    engine::Ref<engine::GameObject> mParentOpponentBody;
    // Stun of the first strike and length of the ultimate after it; kept for the object's life.
    float mDurationHittedOpponent = 0.0f;

    void StartSkill(BaseCharacter* _owner) override;
    void OnMoving() override;
    void OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) override;
    void EndSkill() override;
    void EventCheckSpawnBullet() override;
    void EventCheckMoveBullet() override;

    // At once no more casts (the prop stops); after `duration` seconds of game time, the end.
    engine::Routine CheckEndSkill(float duration);
    // Waits the current hit event's durationCheckHitted, lands it, and with canMultiHitted runs the rest.
    engine::Routine CheckHittedNpc(engine::Ref<BaseCharacter> opponent, glm::vec3 point, float durationStun,
                                   bool canMultiHitted);
    engine::Routine CheckSpawnEffectUltimate(engine::Ref<BaseCharacter> opponent);

    bool PropInFlight() const;

protected:
    void Awake() override;
    void ResetAllSetting() override;
    void OnOwnerStopped() override;
    void FrameWork() override;
    void FixedUpdate() override;

private:
    const std::string* AnimName(int index) const;
    void HideEffects();
};
