/*
 * Plays a single phase whose end action ends the skill, while animation events do the work in
 * between: hit data casts the box and the effect event places the prop at projectileData.offset.
 */
#include "skills/kits/Ashvar/AshvarSkill.h"

#include "engine/data/ComponentRegistry.h"
#include "skills/kits/common/KitRuleChecks.h"

KF_REGISTER_COMPONENT(AshvarSkill)

KF_REGISTER_KIT_RULE("AshvarSkill", [](const KitRuleContext& c) {
    c.NeedPhases(1);
    c.NeedRef("boxCollider2D");
})

void AshvarSkill::Awake() {
    BaseKitSkill::Awake();
    if (boxCollider2D) boxCollider2D->SetEnabled(false);
}

void AshvarSkill::StartSkill(BaseCharacter* _owner) {
    BaseKitSkill::StartSkill(_owner);
    // The base start can leave the skill not running; phase 0 must not begin then.
    if (!IsRunning()) return;
    TakeDirection();
    StartPhase(0, EndSkillAction());
}

void AshvarSkill::EventCheckHitData() { HitCast({CastShape::Box, true, true, false, false}); }

void AshvarSkill::EventCheckSpawnEffect() { PlaceProp(mCurrentBullet.Get(), projectileData.offset); }

void AshvarSkill::OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) {
    KitStrike(opponentChar, rayPos);
}

void AshvarSkill::EndSkill() {
    if (!IsRunning()) return;
    // The prop is hidden before the base end runs, and the reload goes out last.
    HideProp(mCurrentBullet.Get(), true);
    BaseKitSkill::EndSkill();
    ReloadIfStillInOwnState();
}
