#include "skills/kits/Stormund/StormundSkill.h"

#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "fight/character/BaseCharacter.h"
#include "skills/kits/common/KitRuleChecks.h"

KF_REGISTER_COMPONENT(StormundSkill)

KF_REGISTER_KIT_RULE("StormundSkill", [](const KitRuleContext& c) {
    c.NeedPhases(2);
    c.NeedHitEvents(0);
    c.NeedRef("boxCollider2D");
    KitRuleChecks::NeedPositive(c, "/projectileData/moveSpeed");
})

void StormundSkill::StartSkill(BaseCharacter* _owner) {
    BaseKitSkill::StartSkill(_owner);
    if (!IsRunning()) return;
    TakeDirection();
    mFlight.mCanReturnShield = false;
    mCanHitted = true;
    HideProp(mCurrentBullet.Get(), false);
    StartPhase(0, nullptr);
}

bool StormundSkill::PropShown() const {
    const engine::GameObject* prop = mCurrentBullet.Get();
    return prop != nullptr && prop->ActiveSelf();
}

void StormundSkill::FaceProp(bool returning) {
    engine::GameObject* prop = mCurrentBullet.Get();
    BaseCharacter* o = owner.Get();
    if (prop == nullptr || o == nullptr) return;
    const bool turned = o->isFacingRight == returning;
    prop->GetTransform().SetEulerAngles(glm::vec3(0.0f, turned ? 180.0f : 0.0f, 0.0f));
}

void StormundSkill::EventCheckSpawnBullet() {
    BaseCharacter* o = owner.Get();
    BaseCharacter* op = o ? o->_opponent.Get() : nullptr;
    engine::GameObject* prop = mCurrentBullet.Get();
    if (o == nullptr || op == nullptr || prop == nullptr) return;
    if (o->stateID() == StateID::HittedStateID || o->stateID() == StateID::NullStateID) return;
    PlaceProp(prop, projectileData.offset);
    mFlight.Throw(prop->GetTransform().Position(), op->Trans().Position());
    FaceProp(false);
}

void StormundSkill::EventCheckPlaySound() { SoundStep(); }

void StormundSkill::FixedUpdate() {
    BaseKitSkill::FixedUpdate();
    if (PropShown()) OnMoving();
}

void StormundSkill::OnMoving() {
    engine::GameObject* prop = mCurrentBullet.Get();
    BaseCharacter* o = owner.Get();
    if (!PropShown() || o == nullptr || !IsRunning()) return;
    const BoomerangFlight::Step step =
        mFlight.Advance(prop->GetTransform(), mV2DirectionMove, projectileData.moveSpeed,
                        static_cast<float>(engine::Time::FixedDeltaTime()), o->isFacingRight);
    if (step == BoomerangFlight::Step::TurnedBack) {
        FaceProp(true);
    } else if (step == BoomerangFlight::Step::Home) {
        prop->SetActive(false);
        // The catch: no start action, so the sound index runs on.
        StartPlayAnim(1, nullptr, EndSkillAction());
    }
}

void StormundSkill::FrameWork() {
    if (PropShown() && mCanHitted) CastCurrent({CastShape::Box, false, false, false});
}

void StormundSkill::OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) {
    const HitEvent* event = PhaseHitEvent(0);
    if (event == nullptr) return;
    mCurrentHitEvent = *event;
    mHasCurrentHitEvent = true;
    KitStrike(opponentChar, rayPos);
    mFlight.TurnBack();
    mCanHitted = false;
    FaceProp(true);
}

void StormundSkill::SpawnHitEffect() {
    BaseCharacter* o = owner.Get();
    const HitEvent* event = PhaseHitEvent(0);
    engine::GameObject* prop = mCurrentBullet.Get();
    if (o == nullptr || event == nullptr || prop == nullptr) return;
    o->SpawnHitEffect(event->effectHitData, prop->GetTransform().Position(), glm::vec3(mV2DirectionMove, 0.0f));
}

void StormundSkill::EndSkill() {
    if (!IsRunning()) return;
    HideProp(mCurrentBullet.Get(), false);
    BaseKitSkill::EndSkill();
    ReloadIfStillInOwnState();
}
