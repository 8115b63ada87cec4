/*
 * Shows one projectile and casts its box from frame to frame, leaving the end to the timeline.
 * mCanHitted is the switch: StartSkill raises it, a strike lowers it, and FrameWork tests it
 * together with the prop's active flag and the hit event count.
 */
#include "skills/kits/Rivetor/Rivetor_Hit_05.h"

#include "engine/data/ComponentRegistry.h"
#include "skills/kits/common/KitRuleChecks.h"

KF_REGISTER_COMPONENT(Rivetor_Hit_05)

KF_REGISTER_KIT_RULE("Rivetor_Hit_05", [](const KitRuleContext& c) {
    c.NeedPhases(1);
    c.NeedRef("boxCollider2D");
    KitRuleChecks::NeedAction(c, 0, static_cast<int>(enumActionSkill::eventCheckStopBullet),
                              "a stop event: nothing else ends the bullet");
})

void Rivetor_Hit_05::StartSkill(BaseCharacter* _owner) {
    BaseKitSkill::StartSkill(_owner);
    if (!IsRunning()) return;
    TakeDirection();
    mCanHitted = true;
    PlaceProp(mCurrentBullet.Get(), projectileData.offset);
    // No end action is passed, so the phase running out does not take the projectile away.
    StartPhase(0, nullptr);
}

void Rivetor_Hit_05::FrameWork() {
    const engine::GameObject* prop = mCurrentBullet.Get();
    // The hit events cap the casts: with 3 events and no strike, three frames cast and the later
    // ones return here.
    if (prop == nullptr || !prop->ActiveSelf() || !mCanHitted || mIndexHitted >= PhaseHitEventCount()) return;
    HitCast({CastShape::Box, false, false, false});
}

void Rivetor_Hit_05::OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) {
    KitStrike(opponentChar, rayPos);
    // Without this the next frame would cast again and could strike a second time while hit events
    // are left.
    mCanHitted = false;
}

void Rivetor_Hit_05::EventCheckStopBullet() { EndSkill(); }

void Rivetor_Hit_05::EventCheckPlaySound() { SoundStep(); }

void Rivetor_Hit_05::EndSkill() {
    if (!IsRunning()) return;
    HideProp(mCurrentBullet.Get(), true);
    BaseKitSkill::EndSkill();
}
