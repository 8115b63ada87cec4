/*
 * Runs one step of a combo as a timeline that ExcuseState reads against runDeltalTime each frame.
 * LoadData copies the step's record, EnterState clears what the previous run left and either
 * starts a dash or calls StartClip, which turns the record's times into play times. From then on a
 * frame opens the hit window, spawns due effects, strikes, asks for the follow-up, closes the
 * window and adds a late push, in that order. The results of strikes live on the fighter as
 * isHitAtkOP and isHitAtkBlock, and the next step reads the former on entry. Calls that can change
 * the state are followed by an early return, so a step that was left does no more work.
 */
#include "fight/states/CharacterAtkComboState.h"

#include <cmath>

#include "data/record/GlobalInfo.h"
#include "data/tables/GameLoadData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/tween/Tweens.h"
#include "fight/character/BaseCharacter.h"
#include "fight/character/Controller.h"
#include "fight/character/FighterPhysicController.h"
#include "fight/states/SkillEntryRules.h"
#include "framework/audio/AudioHandle.h"
#include "skills/BaseEffect.h"
#include "skills/BaseSkill.h"

namespace {
float Dt() { return static_cast<float>(engine::Time::DeltaTime()); }
} // namespace

void CharacterAtkComboState::LoadData() {
    const std::vector<HitDataPtr>& list =
        _parent->isBigBoss ? GameLoadData::listCurrentConfigCombatBigBoss : _parent->animInfo->listConfigCombat;
    _configHit = (_comboIndex >= 0 && static_cast<size_t>(_comboIndex) < list.size()) ? list[_comboIndex] : nullptr;
    if (!_configHit) return;
    const BaseConfigHitData& c = *_configHit;
    // Worked out only while it is still -1, so a second load keeps the first result. A speed or
    // clip length of zero or less leaves -1, which EnterState answers by going back to idle.
    if (_durationAnim == -1.0f && c.speedAnimOnStart > 0.0f) {
        const float length = _parent->ClipLength(c.nameAnimOriginal);
        if (length > 0.0f) _durationAnim = GlobalInfo::GetDurationSpeed(0.0f, length, c.speedAnimOnStart);
    }
    // Start point as a fraction of the clip: frame 6 of 24 gives 0.25. A total of zero means the
    // clip starts at its beginning and avoids the division.
    _startPercentAnim = c.animStartWithFrame.y > 0.0f ? c.animStartWithFrame.x / c.animStartWithFrame.y : 0.0f;
    mDelayMoreForce = c.delayMoreForce;
    mCanNextCombatWhenHittedOp = c.canNextCombatWhenHittedOp;
    mCanForceNextActionAtk = c.canForceNextActionAtk;
}

// Asked after calls that may have switched the fighter's state from inside, where no return value
// reports it.
bool CharacterAtkComboState::Left() const { return _parent->currentState != this; }

BasicState* CharacterAtkComboState::NextStep() const { return _parent->AtkComboStep(_comboIndex + 1); }

void CharacterAtkComboState::EnterState() {
    BaseCharacter& f = *_parent;
    BaseCharacter* op = f._opponent.Get();
    // 1. Nothing to strike: the step waits until the battle forces a state.
    if (op && op->isDead()) return;
    // A step whose record or clip is broken (reported by --validate) goes back to idle.
    if (!_configHit || _durationAnim <= 0.0f || _configHit->speedAnimOnStart <= 0.0f) {
        engine::Log::Error("fighter ", f.Name(), ": combo step ", _comboIndex + 1, " has no usable record or clip",
                           _configHit ? " ('" + _configHit->nameAnimOriginal + "')" : std::string(), "; back to idle");
        f.ChangeState(f.idleState.get(), false);
        return;
    }
    const BaseConfigHitData& c = *_configHit;
    // 2. and 3.
    if (f.isNpc) ++f.counterInputAtk;
    if (f.physicHandler) f.physicHandler->StopHorizontal();
    f.UpdateFacingEnemy();
    // 4.
    mCanReturnIdle = true;
    // The same object is entered again whenever its step comes round, so flags, counters and times
    // must go back to their start values here. A time of -1 means not scheduled.
    _canActionEventHit = false;
    _checkEventHitOneTime = false;
    _canForceMore = false;
    mIndexSound = 0;
    mIndexEffectAnim = 0;
    // Starting below zero adds a tenth of a second to the delay: with mDelayMoreForce at 0.2 the
    // push waits until about 0.3 seconds have been counted.
    mRunDeltaTimeMoreForce = -0.1f;
    _durationToNextCombat = -1.0f;
    mDurationStartHit = -1.0f;
    mDurationEndHit = -1.0f;
    mCanMoveOnOpponent = false;
    mClipStarted = false;
    // 5.
    _durationToIdle = (isFinalCombat && !f.isHitAtkOP) ? _durationAnim : _durationAnim + c.plusDuarationToIdle;
    // 6.
    if (f.bodyCollider) {
        f.bodyCollider->size = c.isUserExpenCollider ? c.expenSizeCollider : f.originalSizeBodyCollider;
        if (f.physicHandler) f.physicHandler->CheckHitColOpponent(*f.bodyCollider);
    }
    // 7.
    mEnteredInReach = f.isHitAtkOpponent();
    if (mEnteredInReach) {
        if (c.moveToNearOpponentInfo.speed <= 0.0f) {
            StartClip();
        } else {
            if (f.physicHandler && f.bodyCollider) f.physicHandler->CheckHitColAtkOpponent(*f.bodyCollider);
            const glm::vec3 at = f.Trans().Position();
            const float facing = f.isFacingRight ? 1.0f : -1.0f;
            // Facing right with the contact point at x 5, plusPosX 0.2 and a body 1 wide, the
            // final step aims at 5.2, while an earlier step stops half a body short, at 4.7.
            float x = (f.physicHandler ? f.physicHandler->pointHitColOpponent.x : at.x) +
                      facing * c.moveToNearOpponentInfo.plusPosX;
            if (!isFinalCombat && f.bodyCollider) x -= facing * 0.5f * f.bodyCollider->Bounds().Size().x;
            mTargetOnOpponent = glm::vec3(x, at.y, at.z);
            mCanMoveOnOpponent = true;
        }
        // Cleared only now because _durationToIdle above still needed the previous step's hit
        // result.
        f.isHitAtkOP = false;
        f.isHitAtkBlock = false;
        return;
    }
    // 8.
    StartClip();
    f.isHitAtkOP = false;
    f.isHitAtkBlock = false;
}

// Needs a play speed above zero, which EnterState has checked. In reach, the skipped lead-in s is
// taken off first: a time of 0.8 with s 0.2 and speed 1.5 becomes 0.4 seconds. Out of reach
// nothing is taken off and the miss time is used. A hit time that falls before s comes out
// negative, which ExcuseState treats as not scheduled.
void CharacterAtkComboState::SetTimings(bool inReach) {
    const BaseConfigHitData& c = *_configHit;
    const float v = c.speedAnimOnStart;
    const float s = inReach ? c.durationStartWithFrame : 0.0f;
    _durationToNextCombat = ((inReach ? c.duationNextCombat : c.duationNextCombatMiss) - s) / v;
    mDurationStartHit = (c.checkEventHitted.x - s) / v;
    mDurationEndHit = (c.checkEventHitted.y - s) / v;
}

// Reached straight from EnterState or at the end of a dash. It uses the reach measured on entry,
// not the distance after the dash, and the dash's callers must set runDeltalTime back to zero
// because the new timings count from here.
void CharacterAtkComboState::StartClip() {
    BaseCharacter& f = *_parent;
    const BaseConfigHitData& c = *_configHit;
    mClipStarted = true;
    SetTimings(mEnteredInReach);
    // Not skipping the contact test: no push while touching the opponent.
    if (f.physicHandler) f.physicHandler->SetForce(f.GetAtkDirection(false), c.forceOnStartState, false);
    if (f.audioHandle && static_cast<size_t>(mIndexSound) < c.listNameSoundStart.size())
        f.audioHandle->PlaySound(c.listNameSoundStart[static_cast<size_t>(mIndexSound)]);
    // Advances even when there was no sound to play, so the hit window always takes the second
    // entry.
    ++mIndexSound;
    f.CroosFadeAnimation(c.nameAnimBase, c.valueSmoothAnim, _startPercentAnim, 0.0f);
    f.SetAnimatorSpeed(c.speedAnimOnStart);
}

void CharacterAtkComboState::ExcuseState() {
    BaseCharacter& f = *_parent;
    // Entered against a knocked-out opponent: nothing runs.
    if (!_configHit || (!mClipStarted && !mCanMoveOnOpponent)) return;
    const BaseConfigHitData& c = *_configHit;
    // 1.
    f.CheckLayerOfChar();
    // 2. The dash: it ends on contact, on reaching the target, or after D at the latest.
    if (f.isHitOpponent()) {
        // Runs on every frame of contact, also after the clip has started, so the opening push
        // ends when the fighters touch.
        if (f.physicHandler) f.physicHandler->StopHorizontal();
        if (mCanMoveOnOpponent) {
            mCanMoveOnOpponent = false;
            StartClip();
            runDeltalTime = 0.0f;
        }
    } else if (mCanMoveOnOpponent) {
        engine::Transform& t = f.Trans();
        const glm::vec3 at = t.Position();
        const float step = c.moveToNearOpponentInfo.speed * Dt();
        const float dx = mTargetOnOpponent.x - at.x;
        // At speed 10 and a frame of 0.02 seconds the step is 0.2, so a remaining 0.15 snaps to
        // the target instead of overshooting it and turning back.
        const bool reached = std::fabs(dx) <= step;
        t.SetPosition(reached ? mTargetOnOpponent : glm::vec3(at.x + (dx > 0.0f ? step : -step), at.y, at.z));
        if (reached || runDeltalTime >= _durationAnim) {
            mCanMoveOnOpponent = false;
            StartClip();
            runDeltalTime = 0.0f;
        }
    }
    if (!mClipStarted) return;
    // Read after the dash block, so the frame that starts the clip already works with zero rather
    // than the dash's elapsed time.
    const float t = runDeltalTime;
    // 3.
    if (mDurationStartHit >= 0.0f && t >= mDurationStartHit) {
        _canActionEventHit = true;
        _checkEventHitOneTime = true;
        mDurationStartHit = -1.0f;
    }
    // 4.
    RunEffects();
    // 5.
    if (_canActionEventHit) {
        RunHitWindow();
        if (Left()) return;
        const Controller& in = f.Input();
        if (mCanNextCombatWhenHittedOp && (f.isHitAtkOP || f.isHitAtkBlock) && in.attack) {
            if (GoNextOrIdle()) return;
        }
        // Needs neither input nor a hit: an open window is enough, provided a next step exists.
        if (mCanForceNextActionAtk && NextStep()) {
            f.ChangeState(NextStep(), false);
            return;
        }
    }
    // 6. The chain window (-1: not open yet).
    if (_durationToNextCombat >= 0.0f && t >= _durationToNextCombat) {
        // The opening time is not cleared, so the decision is asked again each frame until the
        // state changes.
        if (ChainDecision() || Left()) return;
    }
    // 7.
    if (mDurationEndHit >= 0.0f && t >= mDurationEndHit) {
        // Closing comes after the window has run, so a slow frame cannot skip it: with a window
        // from 0.10 to 0.12 and a frame jumping from 0.09 to 0.13, it opens, strikes once and then
        // closes.
        _canActionEventHit = false;
        mDurationEndHit = -1.0f;
    }
    // 8. The follow-up push of a computer fighter after its hit landed or was blocked.
    if (_canForceMore) {
        if ((f.isHitAtkOP || f.isHitAtkBlock) && mRunDeltaTimeMoreForce > mDelayMoreForce) {
            BaseCharacter* op = f._opponent.Get();
            if (f.isNpc && !(op && op->isBigBoss) && f.physicHandler)
                f.physicHandler->SetForce(f.GetAtkDirection(false), c.moreForceHittedOp, true);
            // A final step entered without a previous hit was given only the clip length; once its
            // own strike connects, it gets the extra hold as well. With a clip of 0.6 and an extra
            // of 0.3, idle moves from 0.6 to 0.9.
            if (isFinalCombat) _durationToIdle = _durationAnim + c.plusDuarationToIdle;
            _canForceMore = false;
        } else {
            mRunDeltaTimeMoreForce += Dt();
        }
    }
}

// Handles at most one entry per frame and stops at the first that is not due, so the list has to
// be ordered by delayShow; an early entry behind a late one waits for it.
void CharacterAtkComboState::RunEffects() {
    BaseCharacter& f = *_parent;
    const auto& list = _configHit->listEffectAnim;
    if (static_cast<size_t>(mIndexEffectAnim) >= list.size()) return;
    const EffectDataWithCheckTime& entry = list[static_cast<size_t>(mIndexEffectAnim)];
    if (runDeltalTime < entry.delayShow) return;
    // Moved on before spawning, so an entry that yields no effect is skipped instead of retried
    // every frame.
    ++mIndexEffectAnim;
    BaseEffect* effect = f.SpawnEffectFromPool(entry.intPoolData.namePoolObject);
    if (effect == nullptr) return;
    engine::Transform& t = effect->GetTransform();
    if (entry.nameTransParent.empty()) {
        const glm::vec3 at = f.Trans().Position();
        t.SetPosition(at + glm::vec3(f.isFacingRight ? entry.offset.x : -entry.offset.x, entry.offset.y, entry.offset.z));
    } else {
        // An already recorded parent is kept, so an effect still attached to a bone does not take
        // that bone for its original place.
        if (!effect->backupTransParent) effect->backupTransParent.Reset(effect->GetGameObject()->Parent());
        engine::GameObject* bone = f.FindModelChildByPrefix(entry.nameTransParent);
        effect->GetGameObject()->SetParent(bone ? bone : f.bodyTrans.Get(), false);
        t.SetLocalPosition(entry.offset);
    }
    t.SetEulerAngles(entry.eulerAngles);
    effect->StartEffect();
}

void CharacterAtkComboState::RunHitWindow() {
    BaseCharacter& f = *_parent;
    if (const auto* combat = dynamic_cast<const ConfigHitDataCombat*>(_configHit.get())) {
        if (_checkEventHitOneTime) {
            _checkEventHitOneTime = false;
            if (f.audioHandle && static_cast<size_t>(mIndexSound) < combat->listNameSoundStart.size())
                f.audioHandle->PlaySound(combat->listNameSoundStart[static_cast<size_t>(mIndexSound)]);
            ++mIndexSound;
            BaseCharacter* op = f._opponent.Get();
            if (isFinalCombat && op && op->isHitWall() && f.bodyCollider) f.bodyCollider->size = f.originalSizeBodyCollider;
            _canForceMore = true;
        }
        // A landed hit closes the window; a blocked one leaves it open (the guard reacts again).
        if (f.CheckAtkComboHit(*combat, _durationAnim) && f.isHitAtkOP) _canActionEventHit = false;
        return;
    }
    if (const auto* bullet = dynamic_cast<const ConfigHitDataBullet*>(_configHit.get())) {
        // All bullets leave in the same frame and the window then closes itself, so
        // mDurationEndHit has nothing left to end. Starting a skill may switch the state, which
        // stops the remaining ones.
        _checkEventHitOneTime = false;
        for (const KFramework::IntPoolData& entry : bullet->listBulletData) {
            if (BaseSkill* skill = f.SpawnSkillFromPool(entry.namePoolObject)) skill->StartSkill(&f);
            if (Left()) return;
        }
        _canActionEventHit = false;
    }
}

// With a next step the change is immediate. On the last step, false means the hold has not run out
// and the caller carries on in this state.
bool CharacterAtkComboState::GoNextOrIdle() {
    BaseCharacter& f = *_parent;
    if (BasicState* next = NextStep()) {
        f.ChangeState(next, false);
        return true;
    }
    if (runDeltalTime >= _durationToIdle) {
        f.ChangeState(f.idleState.get(), false);
        return true;
    }
    return false;
}

// Energy moves take priority over the attack button, and a held attack returns before the idle
// checks below.
bool CharacterAtkComboState::ChainDecision() {
    BaseCharacter& f = *_parent;
    const Controller& in = f.Input();
    if (SkillEntryRules::TryUltimate(f)) return true;
    if (SkillEntryRules::TryUltimateAds(f)) return true;
    if (SkillEntryRules::TryNormalSkill(f)) return true;
    if (in.attack) return GoNextOrIdle();
    if (runDeltalTime >= _durationToIdle) {
        f.ChangeState(f.idleState.get(), false);
        return true;
    }
    // Blends into the idle pose once while this state stays active: with a clip of 0.6 and an
    // extra of 0.3, the pose changes at 0.6, yet input can still chain until 0.9.
    if (runDeltalTime >= _durationAnim && mCanReturnIdle) {
        mCanReturnIdle = false;
        f.UpdateFacingEnemy();
        f.CroosFadeAnimation("idle", isFinalCombat ? 0.15f : 0.1f, 0.0f, 0.0f);
        f.SetAnimatorSpeed(1.0f);
    }
    return false;
}

// Undoes what the step changed on the fighter, since play speed and a widened body box would
// otherwise carry over into the next state.
void CharacterAtkComboState::ExitState() {
    BaseCharacter& f = *_parent;
    engine::Tweens::Kill(f.GetGameObject());
    f.SetAnimatorSpeed(1.0f);
    if (f.bodyCollider) f.bodyCollider->size = f.originalSizeBodyCollider;
    _canActionEventHit = false;
    mCanMoveOnOpponent = false;
    // Earlier steps leave the hit results standing so the following step can read them; the last
    // one ends the chain and clears them.
    if (isFinalCombat) {
        f.isHitAtkOP = false;
        f.isHitAtkBlock = false;
    }
}
