/*
 * Fires a list of shots one by one and ends the skill once the phase is over and no shot is armed.
 * Spawn events take the next shot by mIndexProjectile, FrameWork moves and casts the flying ones,
 * and strikes come back through the callbacks set in Awake. mReleased separates the time when
 * shots may still be launched from the time when an empty sky means the end.
 */
#include "skills/kits/common/VolleySkill.h"

#include "fight/character/BaseCharacter.h"

void VolleySkill::Awake() {
    BaseKitSkill::Awake();
    for (int i = 0; i < ShotCount(); ++i) {
        VolleyShotData& shot = Shot(i);
        if (engine::GameObject* prop = shot.propObject.Get()) prop->SetActive(false);
        // The callbacks hold this skill's plain pointer, so they must not be called after it is
        // gone.
        shot.actionOnHittedOpponent = [this](BaseCharacter* f, const glm::vec3& p, VolleyShotData& s) {
            ActionOnHittedOpponent(f, p, s);
        };
        shot.actionSpawnHitEffect = [this](const glm::vec3& p) { ActionSpawnHitEffect(p); };
    }
}

void VolleySkill::StartSkill(BaseCharacter* _owner) {
    BaseKitSkill::StartSkill(_owner);
    if (!IsRunning()) return;
    OnVolleyStart();
    TakeDirection();
    mIndexProjectile = 0;
    mReleased = false;
    // Clears shots left armed by an earlier use, before the phase can launch new ones.
    for (int i = 0; i < ShotCount(); ++i) Shot(i).Disarm();
    StartPhase(0, [this] { EndOfVolleyPhase(); });
}

void VolleySkill::ResetAllSetting() {
    BaseKitSkill::ResetAllSetting();
    mIndexProjectile = 0;
}

void VolleySkill::LaunchShot(VolleyShotData& shot) {
    if (BaseCharacter* o = owner.Get()) shot.CheckSpawnBullet(o->Trans().Position(), FacingDirection());
}

glm::vec3 VolleySkill::FlightDirection(const VolleyShotData&) const { return glm::vec3(mV2DirectionMove, 0.0f); }

void VolleySkill::EventCheckSpawnBullet() {
    // With 3 shots the indexes 0 to 2 launch; a fourth spawn event finds 3 and is only logged.
    if (mIndexProjectile < 0 || mIndexProjectile >= ShotCount()) {
        LogBoundsFault("shot " + std::to_string(mIndexProjectile));
        return;
    }
    VolleyShotData& shot = Shot(mIndexProjectile++);
    mCurrentBullet = shot.propObject;
    LaunchShot(shot);
}

void VolleySkill::EventCheckPlaySound() { SoundStep(); }

void VolleySkill::FrameWork() {
    BaseCharacter* o = owner.Get();
    if (o == nullptr || ShotCount() == 0) return;
    const int last = ShotCount() - 1;
    // IsRunning is asked again for each shot because a move or a hit can end the skill in the
    // middle of the loop.
    for (int i = 0; i <= last && IsRunning(); ++i) {
        VolleyShotData& shot = Shot(i);
        if (!shot.InFlight()) continue;
        shot.OnMoving(FlightDirection(shot), [&] {
            shot.Disarm();
            if (i == last) EndSkill();
        });
        // The move may have disarmed the shot or ended the skill, so both are tested again before
        // the cast.
        if (IsRunning() && shot.InFlight()) shot.CheckHit(mV2DirectionMove, targetMask, o->isNpc);
        EndWhenVolleyOver();
    }
}

void VolleySkill::ActionOnHittedOpponent(BaseCharacter* fighter, const glm::vec3& point, VolleyShotData& shot) {
    if (_currentAnimInfo == nullptr) return;
    const HitEvent* event = VolleyShotData::TakeSharedHitEvent(_currentAnimInfo->arrayHitEvents, mIndexHitted);
    // With no event left the shot is not disarmed and keeps flying.
    if (event == nullptr) return;
    mCurrentHitEvent = *event;
    mHasCurrentHitEvent = true;
    KitStrike(fighter, point);
    // Must come before the end check, which would otherwise still count this shot as flying.
    shot.Disarm();
    EndWhenVolleyOver();
}

void VolleySkill::ActionSpawnHitEffect(const glm::vec3& point) {
    // A clash after the shared hit events are spent shows nothing (no read past the list).
    BaseCharacter* o = owner.Get();
    if (o == nullptr || mIndexHitted >= PhaseHitEventCount()) return;
    // Reads the event without advancing the index, so a clash uses up no hit.
    const HitEvent* event = PhaseHitEvent(mIndexHitted);
    if (event == nullptr) return;
    o->SpawnHitEffect(event->effectHitData, point, glm::vec3(mV2DirectionMove, 0.0f));
}

bool VolleySkill::AnyShotInFlight() {
    for (int i = 0; i < ShotCount(); ++i)
        if (Shot(i).canHitted) return true;
    return false;
}

void VolleySkill::EndOfVolleyPhase() {
    // Raised before OnRelease, so the hook already sees Released() as true.
    mReleased = true;
    OnRelease();
    SendReloadToOwnState();
    // Covers a volley whose shots were all gone before the phase ended.
    EndWhenVolleyOver();
}

void VolleySkill::EndWhenVolleyOver() {
    if (mReleased && IsRunning() && !AnyShotInFlight()) EndSkill();
}

void VolleySkill::EndSkill() {
    // A repeated call on a stopped skill must not run OnVolleyEnd again.
    if (!IsRunning()) return;
    OnVolleyEnd();
    BaseKitSkill::EndSkill();
}
