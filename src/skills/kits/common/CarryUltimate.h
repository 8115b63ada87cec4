#pragma once
// The ultimate that lights effects on the owner's body and hand, puts its prop in the hand and runs forward
// with it, striking on a clock, then plays a finisher (Vanguardo's and Plushor's). Phase 0 the wind-up (its
// end starts phase 1), phase 1 the carry (no end of its own: it lasts until the hits run out or a wall stops
// it), phase 2 the finisher (EndSkill). Events: spawn effect, the next bone effect (BoneEffectRow); spawn
// bullet, the prop on the hand bone and the carry's clock armed from the phase's hit event at mIndexHitted;
// move bullet, the run. The carry itself is the kit base's: casts in the frame, the run in the physics step,
// the finisher after the last hit (backdrop lifted first) or at a wall while both fighters face the same way.
#include <string>
#include <vector>

#include "skills/kits/common/BaseKitSkill.h"

class CarryUltimate : public BaseKitSkill {
public:
    std::vector<EffectUltimateData> arrayEffectUltimate;
    std::string nameParentBody;
    std::string nameParentHand;

    KF_FIELDS_DERIVED(CarryUltimate, BaseKitSkill, arrayEffectUltimate, nameParentBody, nameParentHand)

    engine::Ref<engine::GameObject> mParentBody;
    engine::Ref<engine::GameObject> mParentHand;

    void StartSkill(BaseCharacter* _owner) override;
    void OnMoving() override { CarryPhysicsStep(); }
    void OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) override;
    void EndSkill() override;
    void EventCheckSpawnBullet() override;
    void EventCheckMoveBullet() override { mCanMoving = true; }
    void EventCheckPlaySound() override { SoundStep(); }
    void EventCheckSpawnEffect() override;

protected:
    struct CarryOptions {
        bool resetEffectsAtStart = false; // the bone effects are put back at each start (else only at the end)
        bool reparentPropAtWall = false;  // a wall puts the prop back under the skill object (else only hidden)
    };
    virtual CarryOptions Options() const { return {}; }

    void ResetAllSetting() override;
    void Awake() override;
    void FrameWork() override { CarryCastStep(); }
    void OnCarryFinish() override;
};
