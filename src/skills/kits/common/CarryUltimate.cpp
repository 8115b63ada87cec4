/*
 * Drives a three-phase ultimate whose events light bone effects, attach the prop and start the
 * run, while the base class does the carrying and calls OnCarryFinish when it is over. StartSkill
 * finds the two bones that the later events depend on. Effects and prop become children of the
 * owner's bones during a use, so EndSkill takes them back before the base class ends the skill.
 */
#include "skills/kits/common/CarryUltimate.h"

#include "engine/core/Log.h"
#include "fight/character/BaseCharacter.h"
#include "skills/kits/common/BoneEffectRow.h"

void CarryUltimate::Awake() {
    BaseKitSkill::Awake();
    BoneEffectRow::HideAll(arrayEffectUltimate);
}

void CarryUltimate::StartSkill(BaseCharacter* _owner) {
    BaseKitSkill::StartSkill(_owner);
    if (!IsRunning()) return;
    if (Options().resetEffectsAtStart) BoneEffectRow::PutBack(arrayEffectUltimate, GetGameObject());
    TakeDirection();
    // Reset here only, because ResetAllSetting leaves this index alone.
    mIndexEffect = 0;
    mParentBody.Reset(FindOwnerBone(nameParentBody));
    mParentHand.Reset(FindOwnerBone(nameParentHand));
    StartPhase(0, [this] { StartPhase(1, nullptr); });
}

void CarryUltimate::ResetAllSetting() {
    // The bone effects' index runs across the phases.
    mCanMoving = false;
    mIndexHitted = 0;
    mIndexSound = 0;
}

void CarryUltimate::EventCheckSpawnEffect() {
    BoneEffectRow::ShowNext(arrayEffectUltimate, mIndexEffect, mParentBody.Get(), mParentHand.Get());
}

void CarryUltimate::EventCheckSpawnBullet() {
    engine::GameObject* prop = mCurrentBullet.Get();
    engine::GameObject* hand = mParentHand.Get();
    if (prop == nullptr) return;
    if (hand == nullptr) {
        engine::Log::Error("skill ", Name(), ": the owner has no bone starting with '", nameParentHand, "'");
        return;
    }
    OrientToFacing(*prop);
    // Read after orienting and before parenting, so it reflects the facing and not the hand's
    // rotation. An offset x of 2 with a right x of -1 gives a local x of -2.
    const float rightX = prop->GetTransform().Right().x;
    prop->SetParent(hand, false);
    prop->GetTransform().SetLocalPosition(glm::vec3(projectileData.offset.x * rightX, projectileData.offset.y, 0.0f));
    prop->GetTransform().SetLocalEulerAngles(glm::vec3(0.0f));
    prop->SetActive(true);
    // Reached only with the prop on the hand; without a hand bone the clock stays unarmed.
    ArmCarry();
}

void CarryUltimate::OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) {
    CarryStrike(opponentChar, rayPos);
}

void CarryUltimate::OnCarryFinish() {
    // After the last hit the prop goes back with the effects hidden; a wall keeps it where the kit says.
    const bool hitsOut = mIndexHitted >= PhaseHitEventCount();
    BoneEffectRow::HideAll(arrayEffectUltimate);
    // With three hit events, an index of 3 means the hits ran out and the prop goes back whatever
    // the options say; an index of 1 means a wall ended the run and the option decides.
    HideProp(mCurrentBullet.Get(), hitsOut || Options().reparentPropAtWall);
    StartPhase(2, EndSkillAction());
}

void CarryUltimate::EndSkill() {
    if (!IsRunning()) return;
    HideProp(mCurrentBullet.Get(), true);
    BoneEffectRow::PutBack(arrayEffectUltimate, GetGameObject());
    mCanMoving = false;
    BaseKitSkill::EndSkill();
    ReloadIfStillInOwnState();
}
