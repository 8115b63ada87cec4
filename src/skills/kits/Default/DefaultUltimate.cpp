/*
 * Dashes the owner until ApproachDash reports an arrival, then strikes from the events of phase 1.
 * Each hit-data event takes the next hit event, starts the end timer and casts; spawn-effect
 * events step through the effect list by an index of their own. EndSkill can come from either
 * phase, so it clears up the run sound as well as the effects.
 */
#include "skills/kits/Default/DefaultUltimate.h"

#include "engine/data/ComponentRegistry.h"
#include "skills/kits/common/KitTemplateRules.h"
#include "fight/character/BaseCharacter.h"

KF_REGISTER_COMPONENT(DefaultUltimate)

// The run is phase 0 and the strike phase 1, whose hit events the timed casts read.
KF_REGISTER_KIT_RULE("DefaultUltimate", [](const KitRuleContext& c) {
    c.NeedPhases(2);
    c.NeedRef("boxCollider2D");
    c.NeedHitEventsWhereAction(static_cast<int>(enumActionSkill::eventCheckHitData));
})

void DefaultUltimate::Awake() {
    BaseKitSkill::Awake();
    for (EffectUltimateData& effect : arrayEffectUltimate)
        if (engine::GameObject* o = effect.propObject.Get()) o->SetActive(false);
}

void DefaultUltimate::StartSkill(BaseCharacter* _owner) {
    BaseKitSkill::StartSkill(_owner);
    if (!IsRunning()) return;
    TakeDirection();
    mCanMoving = true;
    // No end action: the animation of the run may finish before the owner arrives, and that must
    // not end the ultimate.
    StartPhase(0, nullptr);
}

void DefaultUltimate::OnMoving() {
    // No other result leads to phase 1, and OnMoving does nothing further with it.
    if (ApproachDash(DashKind::WallStop) != DashResult::Arrived) return;
    StopRunSound();
    StartPhase(1, EndSkillAction());
}

void DefaultUltimate::EventCheckHitData() {
    if (mIndexHitted >= PhaseHitEventCount()) return;
    const HitEvent* event = PhaseHitEvent(mIndexHitted);
    if (event == nullptr) return;
    mCurrentHitEvent = *event;
    mHasCurrentHitEvent = true;
    // Moves on before the cast, so a miss uses up its event as well. With two hit events a third
    // action returns above and starts no timer.
    ++mIndexHitted;
    // Started before the cast and whatever it finds, so a miss leads to the end as a strike does.
    StartEndTimer(kEndAfterHit);
    CastCurrent({});
}

void DefaultUltimate::EventCheckSpawnEffect() {
    if (mIndexEffect >= static_cast<int>(arrayEffectUltimate.size())) return;
    EffectUltimateData& effect = arrayEffectUltimate[static_cast<size_t>(mIndexEffect)];
    ++mIndexEffect;
    PlaceProp(effect.propObject.Get(), effect.offset, true);
}

void DefaultUltimate::EventCheckPlaySound() { SoundStep(); }

void DefaultUltimate::OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) {
    KitStrike(opponentChar, rayPos);
}

void DefaultUltimate::EndSkill() {
    if (!IsRunning()) return;
    // Needed here too, because an end during the run comes before OnMoving has stopped the sound.
    StopRunSound();
    for (EffectUltimateData& effect : arrayEffectUltimate) HideProp(effect.propObject.Get(), true);
    BaseSkill::EndSkill();
    ReloadIfStillInOwnState();
}
