/*
 * Strikes in two ways from one list of hit events: hit-data events take the first ones, then the
 * prop shown by the spawn event takes the rest on a clock in FrameWork. mIndexHitted is shared by
 * both, so a hit event taken by one is not taken again by the other. The end of the phase frees
 * the fighter through Release while the object can live on until its timer, and mReleased tells
 * EndSkill which of the two came first.
 */
#include "skills/kits/Brawnox/BrawnoxUltimate.h"

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "fight/character/BaseCharacter.h"
#include "skills/kits/common/OwnerItems.h"
#include "skills/kits/common/KitRuleChecks.h"

KF_REGISTER_COMPONENT(BrawnoxUltimate)

KF_REGISTER_KIT_RULE("BrawnoxUltimate", [](const KitRuleContext& c) {
    c.NeedPhases(1);
    c.NeedRef("boxCollider2D");
    const int hitData = static_cast<int>(enumActionSkill::eventCheckHitData);
    const int spawn = static_cast<int>(enumActionSkill::eventCheckSpawnBullet);
    // Each hit-data event takes one hit event, and its handler looks the index up without
    // comparing it with the count first.
    if (KitRuleChecks::CountAction(c, 0, hitData) > KitRuleChecks::HitEventCount(c, 0))
        c.Error(".listAnimationInfo[0].arrayEventAction", "more hit-data events than hit events");
    const float spawnAt = KitRuleChecks::FirstActionTime(c, 0, spawn);
    const float firstHit = KitRuleChecks::FirstActionTime(c, 0, hitData);
    // A negative time means the action is absent. A spawn at 0.5 with the first hit data at 0.8 is
    // rejected, while equal times pass. The spawn event needs the earlier hit event's
    // durationCheckHitted to set its clock.
    if (spawnAt >= 0.0f && (firstHit < 0.0f || firstHit > spawnAt))
        c.Error(".listAnimationInfo[0].arrayEventAction", "the spawn event needs a hit-data event before it");
    if (spawnAt >= 0.0f && c.Phases().size() > 0) {
        const engine::Json& phase = c.Phases()[0];
        const float end = phase.contains("durationAnim") && phase["durationAnim"].is_number()
                              ? phase["durationAnim"].get<float>()
                              : 0.0f;
        // The end timer starts at the spawn event, so a phase that outlasts it would be cut off
        // before Release runs. With a spawn at 0.6, a phase of 2.5 s leaves 1.9 s and passes,
        // while one of 2.8 s leaves 2.2 s and fails.
        if (!(end > 0.0f))
            c.Error(".listAnimationInfo[0].durationAnim", "needs a set duration: the phase must end within " +
                                                              std::to_string(BrawnoxUltimate::PropTimeLimit) +
                                                              " s of the spawn event");
        else if (end - spawnAt > BrawnoxUltimate::PropTimeLimit)
            c.Error(".listAnimationInfo[0].durationAnim", "the phase ends more than 2 s after the spawn event");
    }
})

void BrawnoxUltimate::StartSkill(BaseCharacter* _owner) {
    BaseKitSkill::StartSkill(_owner);
    if (!IsRunning()) return;
    OwnerItems::Show(owner.Get(), false);
    TakeDirection();
    mCanHitted = false;
    mCanMoving = false;
    mReleased = false;
    StartPhase(0, [this] { Release(); });
}

void BrawnoxUltimate::Release() {
    // The reload goes out while the fighter is still in this skill's state. The flag set after it
    // keeps EndSkill from sending another one later.
    ReloadIfStillInOwnState();
    mReleased = true;
    OwnerItems::Show(owner.Get(), false);
}

void BrawnoxUltimate::OnOwnerStopped() {
    SendReloadToOwnState();
    OwnerItems::Show(owner.Get(), false);
}

void BrawnoxUltimate::CastSized() {
    // The size is written to the shared collider and must be set before the cast, as each hit
    // event can bring its own.
    if (boxCollider2D) boxCollider2D->size = mCurrentHitEvent.hitCollider.size;
    CastCurrent({CastShape::Box, true, true, false});
}

void BrawnoxUltimate::EventCheckHitData() {
    const HitEvent* event = PhaseHitEvent(mIndexHitted);
    if (event == nullptr) return;
    mCurrentHitEvent = *event;
    mHasCurrentHitEvent = true;
    ++mIndexHitted;
    CastSized();
}

void BrawnoxUltimate::EventCheckSpawnBullet() {
    PlaceProp(mCurrentBullet.Get(), projectileData.offset);
    mCanHitted = true;
    if (mHasCurrentHitEvent) {
        // The wait comes from the hit event already struck, not from the next one: at time 4.0
        // with 0.25 the prop first strikes at 4.25.
        mDurationCheckHitted = GameTime() + mCurrentHitEvent.durationCheckHitted;
    } else {
        engine::Log::Error("skill ", Name(), ": the prop shows before any hit-data event; its clock is due at once");
        mDurationCheckHitted = GameTime();
    }
    StartEndTimer(PropTimeLimit);
}

void BrawnoxUltimate::EventCheckMoveBullet() { mCanMoving = true; }

void BrawnoxUltimate::EventCheckStopBullet() { mCanMoving = false; }

void BrawnoxUltimate::EventCheckPlaySound() { SoundStep(); }

void BrawnoxUltimate::OnMoving() {
    BaseCharacter* o = owner.Get();
    if (o == nullptr) return;
    // Contact clears the flag, so the run does not resume when the bodies part unless another move
    // event sets it.
    if (o->isHitOpponent()) {
        mCanMoving = false;
        return;
    }
    if (o->physicHandler) o->physicHandler->OnMove(glm::vec3(mV2DirectionMove, 0.0f), charMoveSpeed);
}

void BrawnoxUltimate::FrameWork() {
    // Released, the object would go on striking a knocked-out opponent until its 2 s are up: it ends there.
    BaseCharacter* op = owner ? owner->_opponent.Get() : nullptr;
    if (mReleased && (op == nullptr || op->isDead())) {
        EndSkill();
        return;
    }
    engine::GameObject* prop = mCurrentBullet.Get();
    // The clock runs only while the prop is active, the spawn event has armed it and the due time
    // has come.
    if (prop == nullptr || !prop->ActiveSelf() || !mCanHitted || GameTime() < mDurationCheckHitted) return;
    const HitEvent* event = mIndexHitted < PhaseHitEventCount() ? PhaseHitEvent(mIndexHitted) : nullptr;
    if (event == nullptr) {
        // Running out of hit events disarms the clock but does not end the skill; the prop stays
        // until the end timer.
        mCanHitted = false;
        return;
    }
    mCurrentHitEvent = *event;
    // The next due time counts from this frame, not from the old due time. A strike due at 5.00
    // but made at 5.02 with a 0.3 wait puts the next at 5.32, and one frame makes at most one
    // strike.
    mDurationCheckHitted = GameTime() + event->durationCheckHitted;
    CastSized();
    ++mIndexHitted;
}

void BrawnoxUltimate::OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) {
    KitStrike(opponentChar, rayPos);
    if (mCurrentHitEvent.hitType == HitType::Hard) CloseBackdropEarly();
}

void BrawnoxUltimate::EndSkill() {
    if (!IsRunning()) return;
    HideProp(mCurrentBullet.Get(), false);
    BaseKitSkill::EndSkill();
    // After Release the fighter may already be in a later state, so only an end that comes before
    // it sends the reload.
    if (!mReleased) ReloadIfStillInOwnState();
}
