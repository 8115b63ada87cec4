/*
 * Jumps, runs at the opponent and strikes, with a second event list laid over the strike phase.
 * OnMoving turns contact into phase 2; hit-data events, the multiple-hit clock and a repeated cast
 * all lead to OnHittedOpponent, whose first strike after contact starts mSecondList. While that
 * list runs, a spawn event acts at the opponent instead of on the hand. mIndexAnim holds the
 * phase, mIndexHitted the next hit event, and the second list is stepped after the main timeline.
 */
#include "skills/kits/Stormund/StormundUltimate.h"

#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "fight/character/BaseCharacter.h"
#include "fight/rig/CharacterItemsData.h"
#include "skills/kits/common/KitStops.h"
#include "skills/kits/common/KitRuleChecks.h"

KF_REGISTER_COMPONENT(StormundUltimate)

KF_REGISTER_KIT_RULE("StormundUltimate", [](const KitRuleContext& c) {
    c.NeedPhases(3);
    c.NeedRef("boxCollider2D");
    const int spawn = static_cast<int>(enumActionSkill::eventCheckSpawnBullet);
    const engine::Json& phases = c.Phases();
    for (size_t i = 0; i < phases.size(); ++i) {
        // Phase 2 is checked even without spawn events of its own if arrayEventActionOpponent has
        // entries, since that list runs during it and can call for the record at the opponent.
        if (KitRuleChecks::CountAction(c, static_cast<int>(i), spawn) == 0 && !(i == 2 && !c.component.value(
                "arrayEventActionOpponent", engine::Json::array()).empty()))
            continue;
        const engine::Json& phase = phases[i];
        // A missing list, or one that is not an array, counts as 0 records and is reported as too
        // short.
        const size_t effects = phase.contains("arrayEffectDatas") && phase["arrayEffectDatas"].is_array()
                                   ? phase["arrayEffectDatas"].size()
                                   : 0;
        if (effects < 3)
            c.Error(".listAnimationInfo[" + std::to_string(i) + "].arrayEffectDatas",
                    "a phase with spawn events needs its 3 effect records (hand, hero, opponent)");
    }
})

namespace {
constexpr int kWeaponGlow = 0; // effect records of a spawn phase: glow on the hand, at the hero, at the opponent
constexpr int kAtHero = 1;
constexpr int kAtOpponent = 2;
} // namespace

void StormundUltimate::StartSkill(BaseCharacter* _owner) {
    BaseKitSkill::StartSkill(_owner);
    if (!IsRunning()) return;
    mCanCheckHittedOpponent = false;
    // A list still running from an earlier use would send the first spawn event to the opponent
    // instead of lighting the weapon.
    mSecondList.Stop();
    TakeDirection();
    mIsFirstHittedOpponent = false;
    mIsMultipleHitted = false;
    mCanMoving = false;
    mIndexAnim = 0;
    HideProp(mCurrentBullet.Get(), true);
    // Speed of the jump phase; mCanMoving stays down until a move event or the end of the jump
    // raises it.
    mCurrentMoveSpeed = charJumpMoveSpeed;
    // Holds for the length of the use; EndSkill puts the original size back.
    if (owner->bodyCollider) owner->bodyCollider->size = expenSize;
    StartPhase(0, [this] { EndOfJump(); });
}

void StormundUltimate::EndOfJump() {
    mCanMoving = true;
    mCurrentMoveSpeed = charMoveSpeed;
    // Contact starts the strike phase only at index 1, so this must be set for the run to lead
    // anywhere.
    mIndexAnim = 1;
    StartPhase(1, nullptr);
}

void StormundUltimate::EventCheckMoveBullet() {
    mCanMoving = true;
    // Moving off also ends the repeated cast in FrameWork.
    mIsFirstHittedOpponent = false;
}

void StormundUltimate::EventCheckStopBullet() { mCanMoving = false; }

void StormundUltimate::EventCheckPlaySound() { SoundStep(); }

void StormundUltimate::OnMoving() {
    BaseCharacter* o = owner.Get();
    BaseCharacter* op = o ? o->_opponent.Get() : nullptr;
    if (o == nullptr || op == nullptr) return;
    if (!o->isHitOpponent()) {
        if (KitStops::WallSameFacing(*o)) {
            EndSkill();
            return;
        }
        if (o->physicHandler) o->physicHandler->OnMove(glm::vec3(mV2DirectionMove, 0.0f), mCurrentMoveSpeed);
        return;
    }
    if (op->physicHandler && op->physicHandler->rigidBody) {
        engine::Rigidbody2D* body = op->physicHandler->rigidBody.Get();
        // Takes away the sideways speed and keeps the fall: (5, -3) becomes (0, -3).
        body->SetVelocity(glm::vec2(0.0f, body->Velocity().y));
    }
    mCanMoving = false;
    StopRunSound();
    // Contact during the jump (index 0) just stops the movement, and EndOfJump sets it going
    // again. Index 2 keeps a later contact from starting the strike phase twice.
    if (mIndexAnim == 1) {
        mCanCheckHittedOpponent = true;
        mIndexAnim = 2;
        StartPhase(2, EndSkillAction());
    }
}

void StormundUltimate::SpawnAtOpponent(int effectIndex) {
    BaseCharacter* op = owner ? owner->_opponent.Get() : nullptr;
    const EffectData* record = PhaseEffect(effectIndex);
    if (op && record) SpawnEffect(op->Trans().Position(), *record);
}

void StormundUltimate::EventCheckHitData() {
    if (mIndexHitted >= PhaseHitEventCount()) return;
    const HitEvent* event = PhaseHitEvent(mIndexHitted);
    if (event == nullptr) return;
    // True for the first hit event of a phase: FrameWork then repeats the cast until a strike, a
    // move event or the next hit-data event clears it.
    mIsFirstHittedOpponent = mIndexHitted == 0;
    mCurrentHitEvent = *event;
    mHasCurrentHitEvent = true;
    ++mIndexHitted;
    if (boxCollider2D) boxCollider2D->size = mCurrentHitEvent.hitCollider.size;
    CastCurrent({CastShape::Box, true, true, false});
    // The index already counts this event: with 2 hit events the second call makes it 2, and the
    // effect follows. The jump is left out, and so is a skill that the cast has ended.
    if (mIndexAnim > 0 && mIndexHitted >= PhaseHitEventCount() && IsRunning()) SpawnAtOpponent(kAtOpponent);
}

void StormundUltimate::EventCheckMultipleHitData() {
    mIsMultipleHitted = true;
    // The first wait comes from the hit event taken last, while the cast that follows uses the
    // next one.
    mDurationCheckHitted = GameTime() + mCurrentHitEvent.durationCheckHitted;
}

void StormundUltimate::EventCheckSpawnBullet() {
    BaseCharacter* o = owner.Get();
    if (o == nullptr || o->stateID() == StateID::HittedStateID || o->stateID() == StateID::NullStateID) return;
    engine::GameObject* item = o->characterItems ? o->characterItems->GetObjItem(0) : nullptr;
    mParentHand.Reset(item);
    // Handled before the item test, because the effect at the opponent needs no item in the hand.
    if (mSecondList.Running()) {
        SpawnAtOpponent(kAtOpponent);
        return;
    }
    if (item == nullptr) return;
    if (const EffectData* glow = PhaseEffect(kWeaponGlow)) SpawnEffectPowerUpWeapon(*item, *glow);
    if (const EffectData* atHero = PhaseEffect(kAtHero)) SpawnEffect(o->Trans().Position(), *atHero);
}

void StormundUltimate::SpawnEffect(const glm::vec3& pos, const EffectData& effectData) {
    // The two-argument calls in this class come through here, which gives their effects the
    // fixed-angle placement.
    BaseKitSkill::SpawnEffect(pos, effectData, EffectPlacement::FixedAngles);
}

void StormundUltimate::SpawnEffectPowerUpWeapon(engine::GameObject& parent, const EffectData& effectData) {
    SpawnEffect(parent.GetTransform().Position(), effectData);
    engine::GameObject* weapon = mCurrentBullet.Get();
    if (weapon == nullptr) return;
    weapon->SetParent(&parent, false);
    // Offset and turn count from the item, so they are set after SetParent.
    weapon->GetTransform().SetLocalPosition(projectileData.offset);
    weapon->GetTransform().SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, 90.0f));
    weapon->SetActive(true);
}

void StormundUltimate::OnOwnerStopped() {
    SendReloadToOwnState();
    ReleaseOpponentFromHit();
}

void StormundUltimate::CastBoxWhereItIs() { CastCurrent({CastShape::Box, false, false, false}); }

void StormundUltimate::FrameWork() {
    if (mIsFirstHittedOpponent) CastBoxWhereItIs();
    // IsRunning is read after the cast above, whose strike may have ended the skill.
    if (!mIsMultipleHitted || GameTime() < mDurationCheckHitted || !IsRunning()) return;
    const HitEvent* event = mIndexHitted < PhaseHitEventCount() ? PhaseHitEvent(mIndexHitted) : nullptr;
    if (event == nullptr) {
        mIsMultipleHitted = false;
        return;
    }
    mCurrentHitEvent = *event;
    ++mIndexHitted;
    // The wait is that of the event about to be cast: armed at 5.0 s with 0.1, an event of 0.2 is
    // cast at 5.1 s and the next one at 5.3 s.
    mDurationCheckHitted = GameTime() + event->durationCheckHitted;
    CastBoxWhereItIs();
}

void StormundUltimate::FrameWorkAfterTimeline() {
    // The main timeline has run by now and may have ended the skill, in which case the second list
    // must not step.
    if (IsRunning()) mSecondList.Step(*this, arrayEventActionOpponent, static_cast<float>(engine::Time::DeltaTime()));
}

void StormundUltimate::OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) {
    KitStrike(opponentChar, rayPos, StrikeVariant::NoClip);
    // Stops the repeated cast, which would otherwise strike again in the next frame.
    mIsFirstHittedOpponent = false;
    if (mCanCheckHittedOpponent) {
        // Lowered at once, so later strikes of the phase do not start the list over.
        mCanCheckHittedOpponent = false;
        mSecondList.Start();
    }
    if (mCurrentHitEvent.hitType == HitType::Hard) CloseBackdropEarly();
}

void StormundUltimate::EndSkill() {
    if (!IsRunning()) return;
    BaseCharacter* o = owner.Get();
    StopRunSound();
    // A wall can end the skill in mid-run, so the capsule is restored here and not at the end of a
    // phase.
    if (o && o->bodyCollider) o->bodyCollider->size = o->originalSizeBodyCollider;
    HideProp(mCurrentBullet.Get(), true);
    BaseKitSkill::EndSkill();
    ReloadIfStillInOwnState();
}
