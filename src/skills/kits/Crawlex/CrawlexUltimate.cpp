/*
 * Runs the ultimate in two stages divided by mIsHittedOpponent. While it is false, spawn events
 * launch the listed shots in order and FrameWork moves and casts those in flight. A strike by the
 * last entry of the list sets the flag and starts phase 1; from then on the same spawn event
 * places the second projectile, and FrameWork drives only that one. Both stages share mIndexHitted
 * and mCurrentHitEvent.
 */
#include "skills/kits/Crawlex/CrawlexUltimate.h"

#include "engine/data/ComponentRegistry.h"
#include "fight/character/BaseCharacter.h"
#include "skills/kits/common/OwnerItems.h"
#include "skills/kits/common/KitRuleChecks.h"

KF_REGISTER_COMPONENT(CrawlexUltimate)

KF_REGISTER_KIT_RULE("CrawlexUltimate", [](const KitRuleContext& c) {
    c.NeedPhases(2);
    // EventCheckSpawnBullet launches nothing when the phase has no hit event at mIndexHitted, so a
    // phase with a spawn action needs hit events.
    c.NeedHitEventsWhereAction(static_cast<int>(enumActionSkill::eventCheckSpawnBullet));
    KitRuleChecks::NeedActionsWithinList(c, 0, static_cast<int>(enumActionSkill::eventCheckSpawnBullet),
                                         "arrayProjectileSkillData");
    KitRuleChecks::NeedPositiveInList(c, "arrayProjectileSkillData", "moveSpeed");
    KitRuleChecks::NeedPositive(c, "/projectileUltimateData/moveSpeed");
})

void CrawlexUltimate::Awake() {
    BaseKitSkill::Awake();
    for (CrawlexSkillData& shot : arrayProjectileSkillData) {
        if (engine::GameObject* prop = shot.propObject.Get()) prop->SetActive(false);
        // The callback hands the shot itself on, because the strike must know whether it came from
        // the last entry of the list.
        shot.actionOnHittedOpponent = [this](BaseCharacter* f, const glm::vec3& p, VolleyShotData& s) {
            ActionOnHittedOpponent(f, p, s);
        };
    }
    if (engine::GameObject* prop = projectileUltimateData.propObject.Get()) prop->SetActive(false);
    projectileUltimateData.actionOnHittedOpponent = [this](BaseCharacter* f, const glm::vec3& p) {
        ActionOnHittedOpponent(f, p);
    };
}

void CrawlexUltimate::StartSkill(BaseCharacter* _owner) {
    BaseKitSkill::StartSkill(_owner);
    if (!IsRunning()) return;
    OwnerItems::Show(owner.Get(), true);
    TakeDirection();
    mIsHittedOpponent = false;
    mIndexProjectile = 0;
    // The records live as long as the component, so whatever an earlier use left armed is cleared
    // before the first spawn event.
    for (CrawlexSkillData& shot : arrayProjectileSkillData) shot.Disarm();
    projectileUltimateData.canHitted = false;
    projectileUltimateData.canMoving = false;
    // No end action: phase 0 may finish while shots are still flying, so the end is left to the
    // last shot or to phase 1.
    StartPhase(0, nullptr);
}

void CrawlexUltimate::EventCheckSpawnBullet() {
    BaseCharacter* o = owner.Get();
    const HitEvent* event = PhaseHitEvent(mIndexHitted);
    if (o == nullptr || event == nullptr) return;
    mCurrentHitEvent = *event;
    mHasCurrentHitEvent = true;
    if (mIsHittedOpponent) {
        BaseCharacter* op = o->_opponent.Get();
        if (op == nullptr) return;
        // Only the height comes from the owner: with the owner at (0, 1, 0) and the opponent at
        // (5, 2, 0) the target is (5, 1, 0). The time passed along is absolute: at game time 10
        // with a durationEffectHitted of 0.5 it is 10.5.
        const glm::vec3 target(op->Trans().Position().x, o->Trans().Position().y, op->Trans().Position().z);
        projectileUltimateData.CheckSpawnBullet(target, FacingDirection(), target,
                                                GameTime() + mCurrentHitEvent.durationEffectHitted);
        return;
    }
    // Each spawn event uses up one entry: with three shots a fourth event finds index 3, logs the
    // fault and launches nothing.
    if (mIndexProjectile < 0 || mIndexProjectile >= static_cast<int>(arrayProjectileSkillData.size())) {
        LogBoundsFault("shot " + std::to_string(mIndexProjectile));
        return;
    }
    CrawlexSkillData& shot = arrayProjectileSkillData[static_cast<size_t>(mIndexProjectile++)];
    mCurrentBullet = shot.propObject;
    shot.CheckSpawnBullet(o->Trans().Position(), FacingDirection());
}

void CrawlexUltimate::EventCheckPlaySound() { SoundStep(); }

void CrawlexUltimate::FrameWork() {
    BaseCharacter* o = owner.Get();
    if (o == nullptr) return;
    if (!mIsHittedOpponent) {
        if (arrayProjectileSkillData.empty()) return;
        const glm::vec3 direction(mV2DirectionMove, 0.0f);
        const size_t last = arrayProjectileSkillData.size() - 1;
        // The conditions are asked again for each shot, since moving or striking with one may end
        // the skill or switch to the second stage.
        for (size_t i = 0; i < arrayProjectileSkillData.size() && IsRunning() && !mIsHittedOpponent; ++i) {
            CrawlexSkillData& shot = arrayProjectileSkillData[i];
            if (!shot.InFlight()) continue;
            // "Last" means the position in the list, not the last shot still flying: an earlier
            // shot that leaves is only disarmed.
            shot.OnMoving(direction, [&] {
                shot.Disarm();
                if (i == last) EndSkill();
            });
            // The callback above may have disarmed this shot or ended the skill; it must not be
            // cast after that.
            if (!IsRunning() || !shot.InFlight()) continue;
            // A last shot lost to a clash ends the volley as one that left the view.
            if (shot.CheckHit(mV2DirectionMove, targetMask, o->isNpc) == ProjectileHits::Outcome::Clash && i == last)
                EndSkill();
        }
        return;
    }
    CrawlexUltimateData& second = projectileUltimateData;
    if (!second.Shown()) return;
    if (second.canMoving) {
        // On landing the hits stop first, then the effect is spawned at the projectile's position,
        // and only then is the projectile hidden.
        second.OnMoving([&] {
            second.canHitted = false;
            if (const EffectData* landing = PhaseEffect(mIndexEffect); landing && second.propObject)
                o->SpawnHitEffect(*landing, second.propObject->GetTransform().Position(),
                                  glm::vec3(mV2DirectionMove, 0.0f));
            if (second.propObject) second.propObject->SetActive(false);
        });
    }
    // Asked a second time because the landing callback may just have hidden the projectile, which
    // must then not strike any more.
    if (_currentAnimInfo == nullptr || !second.Shown()) return;
    second.RunHitClock(GameTime(), _currentAnimInfo->arrayHitEvents, mIndexHitted, mCurrentHitEvent,
                       mV2DirectionMove, targetMask, o->isNpc);
}

// Takes the hit event before striking, so that mCurrentHitEvent belongs to this strike; without an
// event there is no strike and the shot stays armed. The last shot is recognised by its address,
// so the callback must pass the record in the list and not a copy.
void CrawlexUltimate::ActionOnHittedOpponent(BaseCharacter* fighter, const glm::vec3& point, CrawlexSkillData& shot) {
    if (_currentAnimInfo == nullptr) return;
    const HitEvent* event = VolleyShotData::TakeSharedHitEvent(_currentAnimInfo->arrayHitEvents, mIndexHitted);
    if (event == nullptr) return;
    mCurrentHitEvent = *event;
    mHasCurrentHitEvent = true;
    KitStrike(fighter, point, StrikeVariant::NoReset);
    shot.Disarm();
    if (!arrayProjectileSkillData.empty() && &shot == &arrayProjectileSkillData.back()) {
        // Set before phase 1 starts, so that the spawn events of that phase take the branch of the
        // second projectile.
        mIsHittedOpponent = true;
        StartPhase(1, EndSkillAction());
    }
}

// The first strike moves mIndexHitted on by one, and isFirstHitted keeps later strikes from doing
// so here. The hard-hit test reads mCurrentHitEvent, which the new index does not change.
void CrawlexUltimate::ActionOnHittedOpponent(BaseCharacter* fighter, const glm::vec3& point) {
    KitStrike(fighter, point);
    if (!projectileUltimateData.isFirstHitted) {
        projectileUltimateData.isFirstHitted = true;
        ++mIndexHitted;
    }
    if (mCurrentHitEvent.hitType == HitType::Hard) CloseBackdropEarly();
}

void CrawlexUltimate::EndSkill() {
    // The last shot and the end of phase 1 can both ask for the end; a call after the skill has
    // stopped must not reload the state again.
    if (!IsRunning()) return;
    OwnerItems::Show(owner.Get(), false);
    BaseKitSkill::EndSkill();
    ReloadIfStillInOwnState();
}
