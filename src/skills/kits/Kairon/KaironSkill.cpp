/*
 * Steps through the phase's effect records and adds an early end to the volley, leaving flight and
 * hits to VolleySkill. A spawn-effect event takes the next record, and FrameWork tests for the
 * knock-out before it hands the frame to the base.
 */
#include "skills/kits/Kairon/KaironSkill.h"

#include "engine/data/ComponentRegistry.h"
#include "fight/character/BaseCharacter.h"
#include "skills/kits/common/KitRuleChecks.h"

KF_REGISTER_COMPONENT(KaironSkill)

KF_REGISTER_KIT_RULE("KaironSkill", [](const KitRuleContext& c) {
    c.NeedPhases(1);
    KitRuleChecks::NeedActionsWithinList(c, 0, static_cast<int>(enumActionSkill::eventCheckSpawnBullet),
                                         "arrayProjectileData");
    KitRuleChecks::NeedPositiveInList(c, "arrayProjectileData", "moveSpeed");
})

void KaironSkill::EventCheckSpawnEffect() {
    BaseCharacter* o = owner.Get();
    // The index moves on past this guard alone: with 2 records a third event finds 2 >= 2 and does
    // nothing.
    if (o == nullptr || mIndexEffect >= PhaseEffectCount()) return;
    const EffectData* record = PhaseEffect(mIndexEffect++);
    if (record) SpawnEffect(o->Trans().Position(), *record, EffectPlacement::FixedAngles);
}

void KaironSkill::FrameWork() {
    if (Released() && OpponentKnockedOut()) {
        // The return keeps the volley's frame work from running on a skill that has just ended.
        EndSkill();
        return;
    }
    VolleySkill::FrameWork();
}
