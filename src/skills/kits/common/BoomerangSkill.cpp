/*
 * Runs a thrown prop through its flight, with the prop's active flag as the main switch: while it
 * is shown, physics steps move it and frames cast its shape. The spawn event records the flight's
 * two points once the prop is placed. A strike or the turn point sends it back, and reaching home
 * hides it and starts phase 1, whose end action finishes the skill.
 */
#include "skills/kits/common/BoomerangSkill.h"

#include "engine/core/Time.h"
#include "fight/character/BaseCharacter.h"
#include "skills/kits/common/KitRuleChecks.h"

void BoomerangSkill::CheckTemplate(const KitRuleContext& c, const char* shapeRef) {
    c.NeedPhases(2);
    c.NeedHitEvents(0);
    c.NeedRef(shapeRef);
    // At speed zero the prop would stay exactly on its throw point, which never counts as home, so
    // the skill would wait in phase 0.
    KitRuleChecks::NeedPositive(c, "/projectileData/moveSpeed");
}

void BoomerangSkill::StartSkill(BaseCharacter* _owner) {
    BaseKitSkill::StartSkill(_owner);
    if (!IsRunning()) return;
    TakeDirection();
    // The throw comes later, from an event, so the last use's return leg and spent strike are
    // cleared here.
    mFlight.mCanReturnShield = false;
    mCanHitted = true;
    HideProp(mCurrentBullet.Get(), false);
    StartPhase(0, nullptr);
}

bool BoomerangSkill::PropShown() const {
    const engine::GameObject* prop = mCurrentBullet.Get();
    return prop != nullptr && prop->ActiveSelf();
}

void BoomerangSkill::PropHeading(bool returning) {
    if (engine::GameObject* prop = mCurrentBullet.Get()) OnPropHeading(*prop, returning);
}

void BoomerangSkill::EventCheckSpawnBullet() {
    BaseCharacter* o = owner.Get();
    BaseCharacter* op = o ? o->_opponent.Get() : nullptr;
    engine::GameObject* prop = mCurrentBullet.Get();
    if (prop == nullptr) return;
    if (OwnerHitOrParked() || op == nullptr) {
        prop->SetActive(false);
        return;
    }
    BeforeThrow(*prop);
    PlaceProp(prop, projectileData.offset);
    // Must follow PlaceProp, since the prop's placed position becomes the point it returns to.
    mFlight.Throw(prop->GetTransform().Position(), op->Trans().Position());
    PropHeading(false);
}

void BoomerangSkill::FixedUpdate() {
    BaseKitSkill::FixedUpdate();
    if (PropShown()) OnMoving();
}

void BoomerangSkill::OnMoving() {
    engine::GameObject* prop = mCurrentBullet.Get();
    BaseCharacter* o = owner.Get();
    if (!PropShown() || o == nullptr || !IsRunning()) return;
    const BoomerangFlight::Step step =
        mFlight.Advance(prop->GetTransform(), mV2DirectionMove, projectileData.moveSpeed,
                        static_cast<float>(engine::Time::FixedDeltaTime()), o->isFacingRight);
    if (step == BoomerangFlight::Step::TurnedBack) {
        PropHeading(true);
    } else if (step == BoomerangFlight::Step::Home) {
        // Hiding the prop stops both the flight and the casts, so the catch is started once.
        prop->SetActive(false);
        // The catch: no start action, so the sound index runs on.
        StartPlayAnim(1, nullptr, EndSkillAction());
    }
}

void BoomerangSkill::FrameWork() {
    if (PropShown() && mCanHitted) {
        CastOptions cast;
        cast.shape = mShape;
        cast.orient = false;
        cast.place = false;
        CastCurrent(cast);
    }
}

void BoomerangSkill::OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) {
    // A strike that is not accepted leaves the prop flying on and still able to hit.
    if (!KitStrikeWithFirstHitEvent(opponentChar, rayPos)) return;
    mFlight.TurnBack();
    mCanHitted = false;
    // Called here because TurnBack skips the outward test, so Advance will not report TurnedBack
    // for this throw.
    PropHeading(true);
}

void BoomerangSkill::SpawnHitEffect() { SpawnClashEffectAtProp(); }

void BoomerangSkill::EndSkill() {
    if (!IsRunning()) return;
    HideProp(mCurrentBullet.Get(), false);
    BaseKitSkill::EndSkill();
    ReloadIfStillInOwnState();
}
