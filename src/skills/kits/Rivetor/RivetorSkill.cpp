#include "skills/kits/Rivetor/RivetorSkill.h"

#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "fight/character/BaseCharacter.h"
#include "framework/helpers/TranformExtensions.h"
#include "skills/kits/common/AimedBeam.h"
#include "skills/kits/common/KitRuleChecks.h"
#include "skills/kits/common/KitTurn.h"

KF_REGISTER_COMPONENT(RivetorSkill)

KF_REGISTER_KIT_RULE("RivetorSkill", [](const KitRuleContext& c) {
    c.NeedPhases(3);
    c.NeedRef("boxCollider2D");
    c.NeedHitEventsWhereAction(static_cast<int>(enumActionSkill::eventCheckSpawnBullet));
})

void RivetorSkill::StartSkill(BaseCharacter* _owner) {
    BaseKitSkill::StartSkill(_owner);
    if (!IsRunning()) return;
    mCanHitted = false;
    StartPhase(0, [this] {
        StartPhase(1, [this] {
            HideProp(mCurrentBullet.Get(), true);
            StartPhase(2, EndSkillAction());
        });
    });
}

void RivetorSkill::EventCheckSpawnBullet() {
    BaseCharacter* o = owner.Get();
    BaseCharacter* op = o ? o->_opponent.Get() : nullptr;
    engine::GameObject* beam = mCurrentBullet.Get();
    const HitEvent* event = PhaseHitEvent(mIndexHitted);
    if (o == nullptr || op == nullptr || beam == nullptr || event == nullptr) return;
    mCurrentHitEvent = *event;
    mHasCurrentHitEvent = true;
    mParentOpponentBody.Reset(TranformExtensions::FindDeepChildWithStartName(op->GetGameObject(), nameParentOpponentBody));
    const glm::vec3 point = AimedBeam::OwnerPoint(o->Trans().Position(), FacingDirection().x, projectileData.offset);
    engine::GameObject* bone = mParentOpponentBody.Get();
    mV3TargetDirCollider = AimedBeam::Place(beam->GetTransform(), point, bone ? &bone->GetTransform() : nullptr,
                                            mV3TargetDirCollider);
    beam->SetActive(true);
    mCanHitted = true;
    mDurationCheckHitted = GameTime() + event->durationCheckHitted;
}

void RivetorSkill::EventCheckPlaySound() { SoundStep(); }

void RivetorSkill::FrameWork() {
    BaseCharacter* o = owner.Get();
    if (o == nullptr) return;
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
    if (boxCollider2D && IsRunning())
        CheckHit(AimedBeam::ThinSweep(*boxCollider2D, KitTurn::Angle2D(boxCollider2D->GetGameObject()->GetTransform()),
                                      mV3TargetDirCollider, targetMask));
    ++mIndexHitted;
}

void RivetorSkill::OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) {
    BaseCharacter* o = owner.Get();
    if (o == nullptr) return;
    StandardStrike(opponentChar, rayPos, mCurrentHitEvent, o->GetAtkDirection(false));
}

void RivetorSkill::EndSkill() {
    if (!IsRunning()) return;
    HideProp(mCurrentBullet.Get(), true);
    BaseKitSkill::EndSkill();
    ReloadIfStillInOwnState();
}
