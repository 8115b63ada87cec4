/*
 * Carries a thrown prop from hand to hit, with mCanHitted as the switch that the throw event turns
 * on and a strike turns off. While it is on, FixedUpdate moves the prop and FrameWork casts its
 * circle. Two things must be over before the skill ends normally, the throw phase and the flight,
 * and whichever finishes last calls EndSkill.
 */
#include "skills/kits/Corvin/CorvinSkill.h"

#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "fight/character/BaseCharacter.h"
#include "skills/kits/common/HandThrow.h"
#include "skills/kits/common/KitRuleChecks.h"

KF_REGISTER_COMPONENT(CorvinSkill)

KF_REGISTER_KIT_RULE("CorvinSkill", [](const KitRuleContext& c) {
    c.NeedPhases(1);
    // The strike reads the first hit event of phase 0, so that list must not be empty.
    c.NeedHitEvents(0);
    c.NeedRef("circleCollider2D");
    KitRuleChecks::NeedPositive(c, "/projectileData/moveSpeed");
})

void CorvinSkill::StartSkill(BaseCharacter* _owner) {
    BaseKitSkill::StartSkill(_owner);
    if (!IsRunning()) return;
    TakeDirection();
    mThrowPhaseOver = false;
    StartPhase(0, [this] { EndOfThrowPhase(); });
}

void CorvinSkill::ResetAllSetting() {
    BaseKitSkill::ResetAllSetting();
    // A prop still in the hand is active but must neither move nor strike until the throw event.
    mCanHitted = false;
}

void CorvinSkill::EventCheckSpawnBullet() {
    BaseCharacter* o = owner.Get();
    if (o == nullptr) return;
    // A hero who is being hit does not take up the prop.
    if (o->stateID() == StateID::HittedStateID || o->stateID() == StateID::NullStateID) {
        DisableOjbItems();
        return;
    }
    mParentHand.Reset(FindOwnerBone(nameParentHand));
    PlaceOnBone(mCurrentBullet.Get(), nameParentHand, glm::vec3(0.0f), glm::vec3(0.0f));
}

void CorvinSkill::EventCheckMoveBullet() {
    engine::GameObject* prop = mCurrentBullet.Get();
    if (prop == nullptr) return;
    HandThrow::Throw(*prop, nullptr, animBullet.Get(), nameAnimBullet, FacingDirection(), projectileData.offset);
    mCanHitted = true;
}

void CorvinSkill::EventCheckPlaySound() { SoundStep(); }

bool CorvinSkill::PropInFlight() const {
    const engine::GameObject* prop = mCurrentBullet.Get();
    return prop != nullptr && prop->ActiveSelf() && mCanHitted;
}

void CorvinSkill::FixedUpdate() {
    BaseKitSkill::FixedUpdate();
    if (PropInFlight()) OnMoving();
}

void CorvinSkill::OnMoving() {
    engine::GameObject* prop = mCurrentBullet.Get();
    if (!PropInFlight() || !IsRunning()) return;
    // A true result means the prop has left the view; until then each fixed step just moves it on.
    if (!HandThrow::Fly(*prop, mV2DirectionMove, projectileData.moveSpeed,
                        static_cast<float>(engine::Time::FixedDeltaTime())))
        return;
    DisableOjbItems();
    // EndSkill sends no reload in this class, so leaving the view has to send it first.
    SendReloadToOwnState();
    EndSkill();
}

void CorvinSkill::FrameWork() {
    if (PropInFlight()) CastCurrent({CastShape::Circle, false, false, false});
}

void CorvinSkill::OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) {
    // If the strike is not accepted, the prop flies on and can still hit later.
    if (!KitStrikeWithFirstHitEvent(opponentChar, rayPos)) return;
    mCanHitted = false;
    DisableOjbItems();
    // For a throw phase ending at 0.9, a hit at 0.4 leaves the ending to EndOfThrowPhase, while a
    // hit at 1.1 ends the skill here.
    if (mThrowPhaseOver) EndSkill();
}

void CorvinSkill::SpawnHitEffect() { SpawnClashEffectAtProp(); }

void CorvinSkill::EndOfThrowPhase() {
    mThrowPhaseOver = true;
    SendReloadToOwnState();
    // This also ends the skill when no prop was ever thrown, since mCanHitted is then still false.
    if (!mCanHitted) EndSkill();
}

void CorvinSkill::DisableOjbItems() { HideProp(mCurrentBullet.Get(), true); }

void CorvinSkill::EndSkill() {
    if (!IsRunning()) return;
    DisableOjbItems();
    BaseKitSkill::EndSkill();
}
