/*
 * Throws a prop that, on contact, starts a timed sequence on the opponent. The flight works on
 * mCanHitted: the throw turns it on, and CheckEndSkill turns it off and later ends the skill. A
 * hit starts three routines side by side, for the first strike, the end timer and the two effects
 * followed by the chain of remaining strikes. They share mIndexHitted, which moves on only after a
 * strike has landed, and all of them stop when the object goes back to its pool.
 */
#include "skills/kits/Corvin/CorvinUltimate.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "fight/character/BaseCharacter.h"
#include "framework/helpers/TranformExtensions.h"
#include "skills/kits/common/HandThrow.h"
#include "skills/kits/common/KitRuleChecks.h"

KF_REGISTER_COMPONENT(CorvinUltimate)

KF_REGISTER_KIT_RULE("CorvinUltimate", [](const KitRuleContext& c) {
    c.NeedPhases(1);
    c.NeedRef("circleCollider2D");
    // The code reads entries 0 and 1 of both lists by fixed index.
    KitRuleChecks::NeedListSize(c, "arrayEffectUltimate", 2);
    KitRuleChecks::NeedListSize(c, "arrayNameAnimBullet", 2);
    if (KitRuleChecks::HitEventCount(c, 0) < 2)
        c.Error(".listAnimationInfo[0].arrayHitEvents", "the strike and its chain need at least 2 hit events");
    KitRuleChecks::NeedPositive(c, "/projectileData/moveSpeed");
})

void CorvinUltimate::Awake() {
    BaseKitSkill::Awake();
    HideEffects();
}

void CorvinUltimate::StartSkill(BaseCharacter* _owner) {
    BaseKitSkill::StartSkill(_owner);
    if (!IsRunning()) return;
    TakeDirection();
    // No end action is given, so the skill outlasts its phase and ends through CheckEndSkill once
    // the prop hits or leaves the view.
    StartPhase(0, nullptr);
}

void CorvinUltimate::ResetAllSetting() {
    BaseKitSkill::ResetAllSetting();
    mCanHitted = false;
}

const std::string* CorvinUltimate::AnimName(int index) const {
    if (index < 0 || index >= static_cast<int>(arrayNameAnimBullet.size())) {
        // A bad index is logged and gives null, which callers must check before use.
        LogBoundsFault("prop animation " + std::to_string(index));
        return nullptr;
    }
    return &arrayNameAnimBullet[static_cast<size_t>(index)];
}

void CorvinUltimate::EventCheckSpawnBullet() {
    BaseCharacter* o = owner.Get();
    BaseCharacter* op = o ? o->_opponent.Get() : nullptr;
    mParentHand.Reset(FindOwnerBone(nameParentHand));
    // The body bone is looked up now but used only after the hit, when the prop is hung on it.
    // Without an opponent it stays empty and the prop keeps its parent.
    mParentOpponentBody.Reset(op ? TranformExtensions::FindDeepChildWithStartName(op->GetGameObject(),
                                                                                  nameParentOpponentBody)
                                 : nullptr);
    PlaceOnBone(mCurrentBullet.Get(), nameParentHand, glm::vec3(0.0f), glm::vec3(0.0f));
}

void CorvinUltimate::EventCheckMoveBullet() {
    engine::GameObject* prop = mCurrentBullet.Get();
    if (prop == nullptr) return;
    // Entry 1 is the animation in flight, and entry 0 plays once the prop has hit. If the entry is
    // missing, an empty name is passed and the throw still happens.
    const std::string* state = AnimName(1);
    HandThrow::Throw(*prop, GetGameObject(), animBullet.Get(), state ? *state : std::string(), FacingDirection(),
                     projectileData.offset);
    mCanHitted = true;
}

bool CorvinUltimate::PropInFlight() const {
    const engine::GameObject* prop = mCurrentBullet.Get();
    return prop != nullptr && prop->ActiveSelf() && mCanHitted;
}

void CorvinUltimate::FixedUpdate() {
    BaseKitSkill::FixedUpdate();
    if (PropInFlight()) OnMoving();
}

void CorvinUltimate::OnMoving() {
    engine::GameObject* prop = mCurrentBullet.Get();
    if (!PropInFlight() || !IsRunning()) return;
    if (HandThrow::Fly(*prop, mV2DirectionMove, projectileData.moveSpeed,
                       static_cast<float>(engine::Time::FixedDeltaTime())))
        StartRoutineIfActive(CheckEndSkill(ViewExitDelay));
}

void CorvinUltimate::FrameWork() {
    if (PropInFlight()) CastCurrent({CastShape::Circle, false, false, false});
}

void CorvinUltimate::OnOwnerStopped() {
    SendReloadToOwnState();
    ReleaseOpponentFromHit();
}

void CorvinUltimate::OnHittedOpponent(BaseCharacter* opponentChar, const glm::vec3& rayPos) {
    if (opponentChar == nullptr) return;
    // A duration that is already positive is kept. Otherwise a big boss gets a fixed one, and
    // other opponents get the length of their own hit clip, so the skill lasts as long as that
    // reaction.
    if (!(mDurationHittedOpponent > 0.0f)) {
        if (opponentChar->isBigBoss) {
            mDurationHittedOpponent = BigBossDuration;
        } else {
            const HitEvent* event = PhaseHitEvent(mIndexHitted);
            if (event == nullptr) return;
            mDurationHittedOpponent = opponentChar->ClipLength(event->hitAnimNormal.nameAnim);
        }
    }
    // The routines hold a Ref because the opponent may be gone by the time a wait is over; each
    // looks it up again before use.
    engine::Ref<BaseCharacter> opponent(opponentChar);
    StartRoutineIfActive(CheckHittedNpc(opponent, rayPos, mDurationHittedOpponent, false));
    // This timer limits the whole sequence. Effects or chained strikes still waiting when it runs
    // out are dropped with the object.
    StartRoutineIfActive(CheckEndSkill(mDurationHittedOpponent));
    StartRoutineIfActive(CheckSpawnEffectUltimate(opponent));
}

engine::Routine CorvinUltimate::CheckEndSkill(float duration) {
    // Clearing the flag makes PropInFlight false, so movement and casts stop during the wait and
    // the prop cannot hit a second time.
    mCanHitted = false;
    co_await engine::WaitSeconds(duration);
    EndSkill();
}

engine::Routine CorvinUltimate::CheckHittedNpc(engine::Ref<BaseCharacter> opponent, glm::vec3 point,
                                               float durationStun, bool canMultiHitted) {
    const HitEvent* taken = PhaseHitEvent(mIndexHitted);
    if (taken == nullptr) co_return;
    // The event is copied because it is needed after the wait and after mIndexHitted has moved on.
    const HitEvent event = *taken;
    co_await engine::WaitSeconds(event.durationCheckHitted);
    BaseCharacter* o = owner.Get();
    BaseCharacter* op = opponent.Get();
    if (o == nullptr || op == nullptr) co_return;
    if (o->audioHandle) o->audioHandle->PlaySound(event.nameSoundHitted);
    // The last argument is true when the hit event names no normal hit animation.
    op->OnGetHit(point, glm::vec3(mV2DirectionMove, 0.0f), event, durationStun, event.hitAnimNormal.nameAnim.empty());
    ++mIndexHitted;
    // With four hit events, the contact strike takes 0 without chaining, and the later chained
    // call takes 1, 2 and 3, each after its own durationCheckHitted.
    if (canMultiHitted && mIndexHitted < PhaseHitEventCount())
        co_await CheckHittedNpc(opponent, point, durationStun, canMultiHitted);
    // In a chain this line waits for the nested calls, so a Hard strike in the middle closes the
    // backdrop only after the strikes that follow it.
    if (event.hitType == HitType::Hard) CloseBackdropEarly();
}

engine::Routine CorvinUltimate::CheckSpawnEffectUltimate(engine::Ref<BaseCharacter> opponent) {
    engine::GameObject* prop = mCurrentBullet.Get();
    // Hung on the body bone, the prop moves with the opponent from here on.
    if (prop != nullptr && mParentOpponentBody) prop->SetParent(mParentOpponentBody.Get(), true);
    co_await engine::EndOfFrame();
    if (const std::string* state = AnimName(0); state && animBullet) animBullet->Play(*state, true);
    if (arrayEffectUltimate.size() < 2) {
        LogBoundsFault("effect 1");
        co_return;
    }
    // Each effect shows at the opponent's position of that moment.
    auto show = [&](const EffectUltimateData& effect) {
        BaseCharacter* op = opponent.Get();
        engine::GameObject* shown = effect.propObject.Get();
        // The zero vector stands for an effect that could not be shown.
        if (op == nullptr || shown == nullptr) return glm::vec3(0.0f);
        shown->GetTransform().SetPosition(op->Trans().Position() + effect.offset);
        shown->SetActive(true);
        return shown->GetTransform().Position();
    };
    // The waits add up: with timeCreate 0.2, durationNextAction 0.5 and a second timeCreate of
    // 0.1, the effects show 0.2 s and 0.8 s after this point.
    co_await engine::WaitSeconds(arrayEffectUltimate[0].timeCreate);
    show(arrayEffectUltimate[0]);
    co_await engine::WaitSeconds(arrayEffectUltimate[0].durationNextAction);
    co_await engine::WaitSeconds(arrayEffectUltimate[1].timeCreate);
    const glm::vec3 at = show(arrayEffectUltimate[1]);
    if (!opponent) co_return;
    // The chain strikes at the second effect's position, with no stun time and multi-hit on, so it
    // runs until the hit events are used up.
    co_await CheckHittedNpc(opponent, at, 0.0f, true);
}

void CorvinUltimate::HideEffects() {
    for (EffectUltimateData& effect : arrayEffectUltimate)
        if (engine::GameObject* shown = effect.propObject.Get()) shown->SetActive(false);
}

void CorvinUltimate::EndSkill() {
    if (!IsRunning()) return;
    // After a hit the prop hangs on the opponent's body, so it has to be taken back before the
    // skill returns to its pool.
    HideProp(mCurrentBullet.Get(), true);
    HideEffects();
    // Back in its pool the object is inactive, which stops every routine on it.
    BaseKitSkill::EndSkill();
    ReloadIfStillInOwnState();
}
