/*
 * Carries a pooled skill from its start to its return to the pool. StartSkill binds the owner,
 * StartPlayAnim makes a phase current and resets its clocks, and RunningAnim and
 * CheckEventActionSkill compare running times with the phase's data; the caller has to advance
 * those times, as nothing here does. Hits go through CheckHit to a clash or to OnHittedOpponent,
 * and EndSkill closes the use. The current phase is a raw pointer into listAnimationInfo, so that
 * list must not grow or shrink while a phase is current.
 */
#include "skills/BaseSkill.h"

#include "data/record/GlobalInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/Collider2D.h"
#include "fight/ai/AIControl.h"
#include "fight/character/BaseCharacter.h"
#include "fight/character/HitboxArea.h"
#include "fight/character/NpcControl.h"
#include "fight/states/BasicState.h"
#include "fight/states/CharacterHittedState.h"
#include "skills/SkillReport.h"

KF_REGISTER_COMPONENT(BaseSkill)

namespace {
const std::string kPlayerSkillLayer = "PLAYER-SKILL";
const std::string kNpcSkillLayer = "NPC-SKILL";
} // namespace

// The side comes from the layer of the owner's body; an owner without a body object counts as the
// computer side.
uint32_t BaseSkill::ApplySkillLayer(engine::GameObject& object, const BaseCharacter& owner) {
    const bool playerSide = owner.bodyTrans && owner.bodyTrans->Layer() ==
                                                   engine::Layers::NameToLayer(GlobalInfo::nameTagOrLayerPlayer);
    const int own = engine::Layers::NameToLayer(playerSide ? kPlayerSkillLayer : kNpcSkillLayer);
    const int enemy = engine::Layers::NameToLayer(playerSide ? kNpcSkillLayer : kPlayerSkillLayer);
    // The props go on the skill's layer too, so they clash with the other side's skills.
    if (own >= 0) object.SetLayerRecursively(own);
    // Each part is a bit mask and a missing part adds 0. An enemy layer numbered 9 gives 1 << 9 =
    // 512; a negative number means no such layer and must not be shifted.
    return (enemy >= 0 ? (1u << static_cast<unsigned>(enemy)) : 0u) |
           (owner._opponent ? owner._opponent->characterMask : 0u) |
           static_cast<uint32_t>(GlobalInfo::I() ? GlobalInfo::I()->layerNoneCharacter : 0);
}

void BaseSkill::StartSkill(BaseCharacter* _owner) {
    owner.Reset(_owner);
    // mRunning is not set yet, so EndSkill would do nothing here; the object has to go back to the
    // pool directly.
    if (_owner == nullptr) {
        engine::Log::Error("skill ", Name(), ": started without an owner; back to its pool");
        ReturnToPool();
        return;
    }
    mRunning = true;
    _owner->UpdateFacingEnemy();
    // The owner must already be in its skill state, because that state decides whether the normal
    // or the ultimate pool name is taken. Later starts of this copy keep the first choice. Without
    // animInfo nothing is filled in, and the next start tries again.
    if ((namePoolObject.empty() || !skillReloadParam) && _owner->animInfo) {
        const bool normal = _owner->stateID() == StateID::NormalSkillStateID;
        namePoolObject = normal ? _owner->animInfo->skillData.namePoolObject : _owner->animInfo->ultimateData.namePoolObject;
        skillReloadParam = std::make_shared<SkillReloadParam>(namePoolObject);
    }
    targetMask = ApplySkillLayer(*GetGameObject(), *_owner);
    if (AIControl* ai = OwnerAI(); ai && IsUltimateTagged()) ai->canUseUltimateMove = false;
    SkillReport::NoteStart(*this);
}

void BaseSkill::StartPlayAnim(int indexAnim, std::function<void()> startAction, std::function<void()> endAction) {
    // An index past the end is an ordinary way to stop, so only a negative one is logged. With two
    // phases, index 2 just clears _canPlayAnim; _currentAnimInfo still points at the last phase
    // played.
    if (indexAnim < 0) LogBoundsFault("phase " + std::to_string(indexAnim) + " started");
    if (indexAnim < 0 || indexAnim >= PhaseCount()) {
        _canPlayAnim = false;
        return;
    }
    // Runs before the switch, so the phase accessors still read the previous phase inside
    // startAction.
    if (startAction) startAction();
    AnimationInfo& phase = listAnimationInfo[static_cast<size_t>(indexAnim)];
    _currentAnimInfo = &phase;
    // The first action stored wins and later ones are ignored. It is run again on later uses of
    // this copy, so it must not capture values that belong to a single cast.
    if (!phase.endAction) phase.endAction = std::move(endAction);
    if (!phase.nameAnimOriginal.empty()) {
        // A clip of 0.8 seconds with plusDurationAnim -0.1 gives 0.7, which later starts reuse.
        // Without an owner the length counts as -1; a result of 0 or less ends the phase at the
        // first RunningAnim and is worked out again on the next start.
        BaseCharacter* o = owner.Get();
        if (phase.durationAnim <= 0.0f)
            phase.durationAnim = (o ? o->ClipLength(phase.nameAnimOriginal) : -1.0f) + phase.plusDurationAnim;
        if (o) o->CroosFadeAnimation(phase.nameAnimBase, 0.0f, 0.0f, 0.0f);
    }
    // Clocks and event index restart together; a leftover index would make the new phase skip its
    // first events.
    _runDeltaTime = 0.0f;
    _indexAction = 0;
    _runDeltaTimeAction = 0.0f;
    _canPlayAnim = true;
    _canCheckEventAction = true;
}

void BaseSkill::RunningAnim() {
    if (_currentAnimInfo == nullptr || _runDeltaTime < _currentAnimInfo->durationAnim) return;
    // Cleared before the end action, because that action may start a phase and set the flag again;
    // clearing it afterwards would stop the new phase.
    _canPlayAnim = false;
    // A copy: the action may start another phase.
    if (std::function<void()> end = _currentAnimInfo->endAction) end();
}

void BaseSkill::CheckEventActionSkill(const std::vector<EventActionSkill>* arrayEventAction, int32_t& indexAction,
                                      float& runningTime, bool& canCheckEventAction,
                                      const std::function<void()>& endAction) {
    // Events fire strictly in list order, so their times should rise. With times 0.5 and 0.2, the
    // second waits for the first: the call at 0.5 fires event 0, the next call fires event 1, and
    // a third finds the list done.
    if (arrayEventAction && indexAction >= 0 && indexAction < static_cast<int32_t>(arrayEventAction->size())) {
        const EventActionSkill& event = (*arrayEventAction)[static_cast<size_t>(indexAction)];
        if (runningTime < event.durationAction) return;
        // A copy: a handler may start another phase, which replaces the array.
        const std::vector<enumActionSkill> actions = event.arrayEnumActionSkill;
        for (enumActionSkill action : actions) {
            switch (action) {
            case enumActionSkill::eventCheckHitData: EventCheckHitData(); break;
            case enumActionSkill::eventCheckMultipleHitData: EventCheckMultipleHitData(); break;
            case enumActionSkill::eventCheckSpawnBullet: EventCheckSpawnBullet(); break;
            case enumActionSkill::eventCheckMoveBullet: EventCheckMoveBullet(); break;
            case enumActionSkill::eventCheckMoveJump: EventCheckMoveJump(); break;
            case enumActionSkill::eventCheckStopBullet: EventCheckStopBullet(); break;
            case enumActionSkill::eventCheckPlaySound: EventCheckPlaySound(); break;
            case enumActionSkill::eventCheckSpawnEffect: EventCheckSpawnEffect(); break;
            case enumActionSkill::eventCheckDespawnObj: EventCheckDespawnObj(); break;
            default: break; // None and unknown values are skipped
            }
        }
        ++indexAction;
        return;
    }
    // Dropped before endAction, so that the action can raise the flag again for a new phase.
    canCheckEventAction = false;
    if (endAction) endAction();
}

void BaseSkill::CheckHit(const std::vector<engine::RaycastHit2D>& rays) {
    // The first hit that counts decides and the rest are ignored. For hits on an enemy skill and
    // then a fighter, a small skill clashes and the fighter is not struck; an ultimate passes over
    // the skill and strikes the fighter.
    for (const engine::RaycastHit2D& hit : rays) {
        engine::Collider2D* collider = hit.collider.Get();
        if (collider == nullptr) continue;
        engine::GameObject* object = collider->GetGameObject();
        if (object == GetGameObject()) continue;
        if (IsSmallTagged() && (object->CompareTag(GlobalInfo::nameTagOrLayerSkill) ||
                                object->CompareTag(GlobalInfo::nameTagOrLayerUltimate))) {
            SpawnHitEffect();
            StartRoutineIfActive(DelayDespawn());
            return;
        }
        if (object->CompareTag(GlobalInfo::nameTagOrLayerPlayer) || object->CompareTag(GlobalInfo::nameTagOrLayerNPC)) {
            HitboxArea* area = collider->GetComponent<HitboxArea>();
            BaseCharacter* fighter = area ? area->parent.Get() : nullptr;
            if (fighter == nullptr) {
                engine::Log::Warning("skill ", Name(), ": a hit on '", object->Name(),
                                     "' (a fighter's collider without a hit area) is passed over");
                continue;
            }
            OnHittedOpponent(fighter, glm::vec3(hit.point.x, hit.point.y, 0.0f));
            return;
        }
    }
}

engine::Routine BaseSkill::DelayDespawn() {
    // The skill stays alive for the rest of the frame, so code still working with it after the
    // clash does not find it already pooled.
    co_await engine::EndOfFrame();
    EndSkill();
}

void BaseSkill::EndSkill() {
    if (!mRunning) return;
    // Cleared before the return to the pool, so a nested or repeated call stops at the check
    // above.
    mRunning = false;
    if (SkillReport::Enabled()) {
        BaseCharacter* o = owner.Get();
        const StateID id = o ? o->stateID() : StateID::NullStateID;
        SkillReport::NoteEnd(*this, id == StateID::HittedStateID || id == StateID::NullStateID);
    }
    ReturnToPool();
    if (AIControl* ai = OwnerAI(); ai && IsUltimateTagged()) ai->runingTimeCheckUseUltimate = 0.0f;
}

// The facing matters only when both positions are equal: +1 facing right, -1 facing left.
// Otherwise a prop at 5 with its target at 3 gets -1, and one at 3 with its target at 5 gets +1. A
// distance of 0 or less gives +1 whatever the positions.
int BaseSkill::CheckDirectorBulletMoveFaceCharacter(bool isFaceRight, float targetX, float currentX, float distance) {
    if (distance <= 0.0f) return 1;
    if (isFaceRight) return currentX > targetX ? -1 : 1;
    return currentX >= targetX ? -1 : 1;
}

// The wall is tested before death, giving four cases. Without an owner or opponent both tests are
// false and the normal clip is used.
std::string BaseSkill::GetNameAnimHitted(const HitEvent& hitEvent) const {
    BaseCharacter* o = owner.Get();
    BaseCharacter* op = o ? o->_opponent.Get() : nullptr;
    const bool wall = op && op->isHitWall();
    const bool dead = op && op->isDead();
    if (wall) return dead ? hitEvent.hitAnimDeadOnWall.nameAnim : hitEvent.hitAnimOnWall.nameAnim;
    return dead ? hitEvent.hitAnimDead.nameAnim : hitEvent.hitAnimNormal.nameAnim;
}

void BaseSkill::StandardStrike(BaseCharacter* opponent, const glm::vec3& rayPos, const HitEvent& hitEvent,
                               const glm::vec2& direction, bool noClip, bool noReset) {
    BaseCharacter* o = owner.Get();
    if (opponent == nullptr) return;
    if (o && o->audioHandle) o->audioHandle->PlaySound(hitEvent.nameSoundHitted);
    float stun = 0.0f;
    // Stun is left at 0 only if noClip is set and the normal clip name is empty; the wall and dead
    // names are not looked at for this. The clip is chosen from the state of the owner's opponent
    // before the blow lands.
    if (!(noClip && hitEvent.hitAnimNormal.nameAnim.empty())) stun = opponent->ClipLength(GetNameAnimHitted(hitEvent));
    // Must come before OnGetHit, so the new reaction is timed from zero and not from the previous
    // hit.
    if (!noReset && opponent->hittedState) opponent->hittedState->ResetDeltalTime();
    opponent->OnGetHit(rayPos, glm::vec3(direction.x, direction.y, 0.0f), hitEvent, stun, true);
}

AIControl* BaseSkill::OwnerAI() const {
    // The cast gives null for a missing owner as well as for a fighter that is not an NpcControl,
    // so callers need one null test.
    auto* npc = dynamic_cast<NpcControl*>(owner.Get());
    return npc ? npc->aiControl.Get() : nullptr;
}

bool BaseSkill::IsUltimateTagged() const { return GetGameObject()->CompareTag(GlobalInfo::nameTagOrLayerUltimate); }
bool BaseSkill::IsSmallTagged() const { return GetGameObject()->CompareTag(GlobalInfo::nameTagOrLayerSkill); }

engine::RoutineHandle BaseSkill::StartRoutineIfActive(engine::Routine routine) {
    // The empty handle tells the caller that nothing was started; the routine is dropped.
    if (!GetGameObject()->ActiveInHierarchy()) return {};
    return StartCoroutine(std::move(routine));
}

// ---- checked reads ----------------------------------------------------------------------------------------------

void BaseSkill::LogBoundsFault(const std::string& what) const {
    engine::Log::Error("skill ", Name(), ": ", what, " is outside its list; the action does nothing");
}

AnimationInfo* BaseSkill::Phase(int index) {
    if (index < 0 || index >= PhaseCount()) {
        LogBoundsFault("phase " + std::to_string(index));
        return nullptr;
    }
    return &listAnimationInfo[static_cast<size_t>(index)];
}

int BaseSkill::CurrentPhaseIndex() const {
    // Pointer distance from the start of the list: a pointer to the third element gives 2.
    return _currentAnimInfo ? static_cast<int>(_currentAnimInfo - listAnimationInfo.data()) : -1;
}

// This count and the two below are 0 while no phase is current. Every index then fails the range
// test in the matching accessor, which is why those accessors use _currentAnimInfo without a null
// test of their own.
int BaseSkill::PhaseHitEventCount() const {
    return _currentAnimInfo ? static_cast<int>(_currentAnimInfo->arrayHitEvents.size()) : 0;
}
int BaseSkill::PhaseSoundCount() const {
    return _currentAnimInfo ? static_cast<int>(_currentAnimInfo->arrayNameSound.size()) : 0;
}
int BaseSkill::PhaseEffectCount() const {
    return _currentAnimInfo ? static_cast<int>(_currentAnimInfo->arrayEffectDatas.size()) : 0;
}

const HitEvent* BaseSkill::PhaseHitEvent(int index) const {
    if (index < 0 || index >= PhaseHitEventCount()) {
        LogBoundsFault("hit event " + std::to_string(index) + " of phase " + std::to_string(CurrentPhaseIndex()));
        return nullptr;
    }
    // Points into the phase itself, so it must not be kept once listAnimationInfo or this array
    // changes; the same holds for the sound and effect reads.
    return &_currentAnimInfo->arrayHitEvents[static_cast<size_t>(index)];
}

const std::string* BaseSkill::PhaseSound(int index) const {
    if (index < 0 || index >= PhaseSoundCount()) {
        LogBoundsFault("sound " + std::to_string(index) + " of phase " + std::to_string(CurrentPhaseIndex()));
        return nullptr;
    }
    return &_currentAnimInfo->arrayNameSound[static_cast<size_t>(index)];
}

const EffectData* BaseSkill::PhaseEffect(int index) const {
    if (index < 0 || index >= PhaseEffectCount()) {
        LogBoundsFault("effect record " + std::to_string(index) + " of phase " + std::to_string(CurrentPhaseIndex()));
        return nullptr;
    }
    return &_currentAnimInfo->arrayEffectDatas[static_cast<size_t>(index)];
}
