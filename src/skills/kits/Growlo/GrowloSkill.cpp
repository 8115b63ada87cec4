/*
 * Separates the release of the fighter from the end of the skill. The end of the phase only sets
 * mReleased and sends the reload, while the prop event arms the hit clock and the end timer, which
 * go on after it.
 */
#include "skills/kits/Growlo/GrowloSkill.h"

#include "engine/data/ComponentRegistry.h"
#include "skills/kits/common/KitRuleChecks.h"

KF_REGISTER_COMPONENT(GrowloSkill)

KF_REGISTER_KIT_RULE("GrowloSkill", [](const KitRuleContext& c) {
    c.NeedPhases(1);
    c.NeedRef("boxCollider2D");
    // Without its prop event the skill would never end after the release.
    KitRuleChecks::NeedAction(c, 0, static_cast<int>(enumActionSkill::eventCheckSpawnBullet), "the prop event");
    c.NeedHitEvents(0);
})

void GrowloSkill::StartSkill(BaseCharacter* _owner) {
    BaseKitSkill::StartSkill(_owner);
    if (!IsRunning()) return;
    TakeDirection();
    mCanHitted = false;
    mReleased = false;
    // Does not call EndSkill, which would hide the prop and stop its strikes.
    StartPhase(0, [this] {
        mReleased = true;
        SendReloadToOwnState();
    });
}

void GrowloSkill::EventCheckSpawnBullet() {
    PlaceProp(mCurrentBullet.Get(), projectileData.offset);
    ArmHitClock();
    StartEndTimer(kLifeAfterProp);
}

void GrowloSkill::FrameWork() {
    // A knockout counts only after the release, so it does not cut the phase short; the return
    // keeps the clock from casting once the skill has ended.
    if (mReleased && OpponentKnockedOut()) {
        EndSkill();
        return;
    }
    const engine::GameObject* prop = mCurrentBullet.Get();
    const bool shown = prop != nullptr && prop->ActiveSelf();
    if (HitClockStep({CastShape::Box, true, true, false, true}, shown) == ClockResult::Stopped) AbortFrame();
}

void GrowloSkill::OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) {
    KitStrike(opponentChar, rayPos);
}

void GrowloSkill::EndSkill() {
    if (!IsRunning()) return;
    HideProp(mCurrentBullet.Get(), true);
    BaseKitSkill::EndSkill();
}
