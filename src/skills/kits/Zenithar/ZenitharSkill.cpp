/*
 * Plugs three pieces into the aimed beam base: an early bone lookup, the beam's box cast, and an
 * effect for each strike. StartSkill must find the bone before the phase starts, because the base
 * is told not to look it up at the spawn event.
 */
#include "skills/kits/Zenithar/ZenitharSkill.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/physics/Physics2D.h"
#include "skills/BaseEffect.h"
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
    LookUpBone();
    mCanHitted = false;
    StartPhase(0, EndSkillAction());
}

// Distance 0 tests the box where it stands, so the direction does not extend its reach. The
// collider must be present, as the kit rule demands.
void ZenitharSkill::CastBeam() {
    CheckHit(engine::Physics2D::BoxCastAll(boxCollider2D->Bounds().Center(), boxCollider2D->size,
                                           KitTurn::Angle2D(boxCollider2D->GetGameObject()->GetTransform()),
                                           glm::vec2(mV3TargetDirCollider), 0.0f, targetMask));
}

void ZenitharSkill::SpawnEffect() {
    const EffectData* record = PhaseEffect(mIndexEffect);
    engine::GameObject* bone = mParentOpponentBody.Get();
    // A phase without a record at this index strikes without an effect.
    if (record == nullptr) return;
    BaseEffect* effect = BaseKitSkill::SpawnEffect(bone ? bone->GetTransform().Position() : glm::vec3(0.0f), *record,
                                                   EffectPlacement::Plain);
    if (effect == nullptr || bone == nullptr) return;
    engine::GameObject* object = effect->GetGameObject();
    object->SetParent(bone, false);
    // Set after parenting, so the offset is measured in the bone's own space and the effect
    // follows the bone.
    object->GetTransform().SetLocalPosition(record->offset);
}
