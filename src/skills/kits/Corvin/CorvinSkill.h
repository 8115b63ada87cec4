#pragma once
// Corvin's normal skill: the hero takes a prop into the hand (spawn event), throws it straight along the kit
// direction (throw event) and it strikes the first enemy hit area it meets, once. The fighter goes back to
// idle when the throw phase ends; the skill ends then if nothing flies, else when the prop strikes, clashes
// or leaves the view (which also releases the fighter).
#include <string>

#include "engine/animation/Animator.h"
#include "skills/kits/common/BaseKitSkill.h"

class CorvinSkill : public BaseKitSkill {
public:
    std::string nameParentHand;
    engine::Ref<engine::Animator> animBullet;
    std::string nameAnimBullet;

    KF_FIELDS_DERIVED(CorvinSkill, BaseKitSkill, nameParentHand, animBullet, nameAnimBullet)

    engine::Ref<engine::GameObject> mParentHand;

    void StartSkill(BaseCharacter* _owner) override;
    void OnMoving() override;
    void OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) override;
    void SpawnHitEffect() override;
    void EndSkill() override;
    void EventCheckSpawnBullet() override;
    void EventCheckMoveBullet() override;
    void EventCheckPlaySound() override;

    // The prop back under the skill object, hidden.
    void DisableOjbItems();
    // The prop is shown and may strike.
    bool PropInFlight() const;

protected:
    void ResetAllSetting() override;
    void FrameWork() override;
    void FixedUpdate() override;

private:
    void EndOfThrowPhase();
    bool mThrowPhaseOver = false;
};
