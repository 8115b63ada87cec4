#include "skills/kits/Zenithar/ZenitharSkill.h"

#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/Physics2D.h"
#include "fight/character/BaseCharacter.h"
#include "framework/helpers/TranformExtensions.h"
#include "skills/BaseEffect.h"
#include "skills/kits/common/AimedBeam.h"
#include "skills/kits/common/KitRuleChecks.h"
#include "skills/kits/common/KitTurn.h"

KF_REGISTER_COMPONENT(ZenitharSkill)

KF_REGISTER_KIT_RULE("ZenitharSkill", [](const KitRuleContext& c) {
    c.NeedPhases(1);
    c.NeedRef("boxCollider2D");
    c.NeedHitEventsWhereAction(static_cast<int>(enumActionSkill::eventCheckSpawnBullet));
})

void ZenitharSkill::StartSkill(BaseCharacter* _owner) {
    BaseKitSkill::StartSkill(_owner);
    if (!IsRunning()) return;
    BaseCharacter* op = owner->_opponent.Get();
    mParentOpponentBody.Reset(op ? TranformExtensions::FindDeepChildWithStartName(op->GetGameObject(),
                                                                                  nameParentOpponentBody)
                                 : nullptr);
    mCanHitted = false;
    StartPhase(0, EndSkillAction());
}

void ZenitharSkill::EventCheckSpawnBullet() {
    BaseCharacter* o = owner.Get();
    engine::GameObject* beam = mCurrentBullet.Get();
    const HitEvent* event = PhaseHitEvent(mIndexHitted);
    if (o == nullptr || beam == nullptr || event == nullptr) return;
    mCurrentHitEvent = *event;
    mHasCurrentHitEvent = true;
    const glm::vec3 point = AimedBeam::OwnerPoint(o->Trans().Position(), FacingDirection().x, projectileData.offset);
    engine::GameObject* bone = mParentOpponentBody.Get();
    mV3TargetDirCollider = AimedBeam::Place(beam->GetTransform(), point, bone ? &bone->GetTransform() : nullptr,
                                            mV3TargetDirCollider);
    beam->SetActive(true);
    mCanHitted = true;
    mDurationCheckHitted = GameTime() + event->durationCheckHitted;
}

void ZenitharSkill::EventCheckPlaySound() { SoundStep(); }

void ZenitharSkill::FrameWork() {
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
    if (boxCollider2D && IsRunning()) {
        const glm::vec2 centre = boxCollider2D->Bounds().Center();
        CheckHit(engine::Physics2D::BoxCastAll(centre, boxCollider2D->size,
                                               KitTurn::Angle2D(boxCollider2D->GetGameObject()->GetTransform()),
                                               glm::vec2(mV3TargetDirCollider), 0.0f, targetMask));
    }
    ++mIndexHitted;
}

void ZenitharSkill::OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) {
    BaseCharacter* o = owner.Get();
    if (o == nullptr || opponentChar == nullptr) return;
    StandardStrike(opponentChar, rayPos, mCurrentHitEvent, o->GetAtkDirection(false));
    SpawnEffect();
}

void ZenitharSkill::SpawnEffect() {
    const EffectData* record = PhaseEffect(mIndexEffect);
    engine::GameObject* bone = mParentOpponentBody.Get();
    if (record == nullptr) return;
    BaseEffect* effect = BaseKitSkill::SpawnEffect(bone ? bone->GetTransform().Position() : glm::vec3(0.0f), *record,
                                                   EffectPlacement::Plain);
    if (effect == nullptr || bone == nullptr) return;
    engine::GameObject* object = effect->GetGameObject();
    object->SetParent(bone, false);
    object->GetTransform().SetLocalPosition(record->offset);
}

void ZenitharSkill::EndSkill() {
    if (!IsRunning()) return;
    HideProp(mCurrentBullet.Get(), true);
    BaseKitSkill::EndSkill();
    ReloadIfStillInOwnState();
}
