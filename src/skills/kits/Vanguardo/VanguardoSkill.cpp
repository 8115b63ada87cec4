#include "skills/kits/Vanguardo/VanguardoSkill.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "fight/character/BaseCharacter.h"
#include "skills/kits/common/KitRuleChecks.h"

KF_REGISTER_COMPONENT(VanguardoSkill)

KF_REGISTER_KIT_RULE("VanguardoSkill", [](const KitRuleContext& c) {
    c.NeedPhases(2);
    c.NeedHitEvents(0);
    c.NeedRef("circleCollider2D");
    KitRuleChecks::NeedPositive(c, "/projectileData/moveSpeed");
})

void VanguardoSkill::StartSkill(BaseCharacter* _owner) {
    BaseKitSkill::StartSkill(_owner);
    if (!IsRunning()) return;
    mFlight.mCanReturnShield = false;
    mCanHitted = true;
    HideProp(mCurrentBullet.Get(), false);
    TakeDirection();
    StartPhase(0, nullptr);
}

bool VanguardoSkill::PropShown() const {
    const engine::GameObject* prop = mCurrentBullet.Get();
    return prop != nullptr && prop->ActiveSelf();
}

void VanguardoSkill::EventCheckSpawnBullet() {
    BaseCharacter* o = owner.Get();
    BaseCharacter* op = o ? o->_opponent.Get() : nullptr;
    engine::GameObject* prop = mCurrentBullet.Get();
    if (prop == nullptr) return;
    if (OwnerHitOrParked() || op == nullptr) {
        prop->SetActive(false);
        return;
    }
    engine::Transform& t = prop->GetTransform();
    glm::vec3 scale = t.LocalScale();
    scale.z = o->isFacingRight ? std::fabs(scale.z) : -std::fabs(scale.z);
    t.SetLocalScale(scale);
    PlaceProp(prop, projectileData.offset);
    mFlight.Throw(t.Position(), op->Trans().Position());
}

void VanguardoSkill::FixedUpdate() {
    BaseKitSkill::FixedUpdate();
    if (PropShown()) OnMoving();
}

void VanguardoSkill::OnMoving() {
    engine::GameObject* prop = mCurrentBullet.Get();
    BaseCharacter* o = owner.Get();
    if (!PropShown() || o == nullptr || !IsRunning()) return;
    const BoomerangFlight::Step step =
        mFlight.Advance(prop->GetTransform(), mV2DirectionMove, projectileData.moveSpeed,
                        static_cast<float>(engine::Time::FixedDeltaTime()), o->isFacingRight);
    if (step != BoomerangFlight::Step::Home) return;
    prop->SetActive(false);
    // The catch: no start action, so the sound index runs on.
    StartPlayAnim(1, nullptr, EndSkillAction());
}

void VanguardoSkill::FrameWork() {
    if (PropShown() && mCanHitted) CastCurrent({CastShape::Circle, false, false, false, false});
}

void VanguardoSkill::OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) {
    const HitEvent* event = PhaseHitEvent(0);
    if (event == nullptr) return;
    mCurrentHitEvent = *event;
    mHasCurrentHitEvent = true;
    KitStrike(opponentChar, rayPos);
    mFlight.TurnBack();
    mCanHitted = false;
}

void VanguardoSkill::SpawnHitEffect() {
    BaseCharacter* o = owner.Get();
    const HitEvent* event = PhaseHitEvent(0);
    engine::GameObject* prop = mCurrentBullet.Get();
    if (o == nullptr || event == nullptr || prop == nullptr) return;
    o->SpawnHitEffect(event->effectHitData, prop->GetTransform().Position(), glm::vec3(mV2DirectionMove, 0.0f));
}

void VanguardoSkill::EndSkill() {
    if (!IsRunning()) return;
    HideProp(mCurrentBullet.Get(), false);
    BaseKitSkill::EndSkill();
    ReloadIfStillInOwnState();
}
