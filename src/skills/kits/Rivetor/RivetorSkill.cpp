/*
 * Chains three phases through their end actions and supplies the cast for the beam base. The beam
 * is put away between the second and third phase, so the last one plays without it.
 */
#include "skills/kits/Rivetor/RivetorSkill.h"

#include "engine/data/ComponentRegistry.h"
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

void RivetorSkill::CastBeam() {
    // Angle and direction are passed apart: the box keeps its collider's present angle, while the
    // sweep follows the stored aim.
    CheckHit(AimedBeam::ThinSweep(*boxCollider2D, KitTurn::Angle2D(boxCollider2D->GetGameObject()->GetTransform()),
                                  mV3TargetDirCollider, targetMask));
}
