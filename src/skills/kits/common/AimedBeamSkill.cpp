/*
 * Turns one spawn event into a series of beam casts. The spawn stores the first hit event, places
 * the beam and sets the due time; FrameWork then keeps the beam on its aim and casts when due, and
 * a landed cast comes back through OnHittedOpponent. The aim vector is carried from frame to
 * frame, so losing the bone leaves the last direction in force.
 */
#include "skills/kits/common/AimedBeamSkill.h"

#include "engine/core/Time.h"
#include "fight/character/BaseCharacter.h"
#include "framework/helpers/TranformExtensions.h"
#include "skills/kits/common/AimedBeam.h"

void AimedBeamSkill::LookUpBone() {
    BaseCharacter* op = owner ? owner->_opponent.Get() : nullptr;
    // Without an opponent the reference is cleared, so a bone from an earlier opponent is not
    // aimed at.
    mParentOpponentBody.Reset(op ? TranformExtensions::FindDeepChildWithStartName(op->GetGameObject(),
                                                                                  nameParentOpponentBody)
                                 : nullptr);
}

void AimedBeamSkill::EventCheckSpawnBullet() {
    BaseCharacter* o = owner.Get();
    engine::GameObject* beam = mCurrentBullet.Get();
    const HitEvent* event = PhaseHitEvent(mIndexHitted);
    if (o == nullptr || beam == nullptr || event == nullptr) return;
    mCurrentHitEvent = *event;
    mHasCurrentHitEvent = true;
    // The lookup has to precede Place, which takes its aim from the bone.
    if (LooksUpBoneAtSpawn()) LookUpBone();
    const glm::vec3 point = AimedBeam::OwnerPoint(o->Trans().Position(), FacingDirection().x, projectileData.offset);
    engine::GameObject* bone = mParentOpponentBody.Get();
    mV3TargetDirCollider = AimedBeam::Place(beam->GetTransform(), point, bone ? &bone->GetTransform() : nullptr,
                                            mV3TargetDirCollider);
    beam->SetActive(true);
    mCanHitted = true;
    // The index is not advanced here, so the first cast uses this same event. With waits of 0.2
    // and 0.3 and a spawn at 1.0, event 0 casts at 1.2, event 1 at 1.4, and the clock stops at
    // 1.7.
    mDurationCheckHitted = GameTime() + event->durationCheckHitted;
}

void AimedBeamSkill::EventCheckPlaySound() { SoundStep(); }

void AimedBeamSkill::FrameWork() {
    BaseCharacter* o = owner.Get();
    if (o == nullptr) return;
    // Facing is refreshed before the owner's point is computed, because the point's x offset is
    // mirrored by it.
    o->UpdateFacingEnemy();
    engine::GameObject* beam = mCurrentBullet.Get();
    if (beam == nullptr || !beam->ActiveSelf() || !mCanHitted) return;
    const glm::vec3 point = AimedBeam::OwnerPoint(o->Trans().Position(), FacingDirection().x, projectileData.offset);
    engine::GameObject* bone = mParentOpponentBody.Get();
    mV3TargetDirCollider = AimedBeam::Follow(beam->GetTransform(), point, bone ? &bone->GetTransform() : nullptr,
                                             mV3TargetDirCollider, static_cast<float>(engine::Time::DeltaTime()));
    if (GameTime() < mDurationCheckHitted) return;
    const HitEvent* event = mIndexHitted < PhaseHitEventCount() ? PhaseHitEvent(mIndexHitted) : nullptr;
    if (event == nullptr) {
        mCanHitted = false;
        return;
    }
    mCurrentHitEvent = *event;
    mDurationCheckHitted = GameTime() + event->durationCheckHitted;
    // Without a box or a running skill the cast is left out, but the event still counts as used.
    if (boxCollider2D && IsRunning()) CastBeam();
    ++mIndexHitted;
}

void AimedBeamSkill::OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) {
    BaseCharacter* o = owner.Get();
    if (o == nullptr || opponentChar == nullptr) return;
    StandardStrike(opponentChar, rayPos, mCurrentHitEvent, o->GetAtkDirection(false));
    OnBeamStrike();
}

void AimedBeamSkill::EndSkill() {
    // A second call, for example from a late end wait, must not send the reload again.
    if (!IsRunning()) return;
    HideProp(mCurrentBullet.Get(), true);
    BaseKitSkill::EndSkill();
    ReloadIfStillInOwnState();
}
