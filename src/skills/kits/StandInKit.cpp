/*
 * Runs a timer in place of a kit: StartSkill picks the length, Update counts up to it and EndSkill
 * may report to the owner's state. The state the owner is in at the start decides the course: the
 * two skill states play a clip and can get a report, while another state just waits out a fixed
 * time.
 */
#include "skills/kits/StandInKit.h"

#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "fight/StandInLog.h"
#include "fight/character/BaseCharacter.h"
#include "fight/states/BasicState.h"

KF_REGISTER_COMPONENT(StandInKit)

void StandInKit::StartSkill(BaseCharacter* _owner) {
    BaseSkill::StartSkill(_owner);
    if (_owner == nullptr) return;
    // Kept for EndSkill, which compares it with the owner's state at that moment.
    mStartState = static_cast<int>(_owner->stateID());
    mRunDeltaTime = 0.0f;
    const bool normal = _owner->stateID() == StateID::NormalSkillStateID;
    if (!normal && _owner->stateID() != StateID::UltimateStateID) {
        StandInLog::Note("StandInKit.bullet", "this hero's bullets are not built yet; a bullet move fires nothing");
        mDuration = kBulletLife;
        return;
    }
    StandInLog::Note("StandInKit", "this hero's kit is not built yet; its skill plays its first clip and deals no damage");
    std::string slot = normal ? "skil_01" : "ultimate_01";
    float duration = -1.0f;
    if (!listAnimationInfo.empty()) {
        AnimationInfo& phase = listAnimationInfo.front();
        if (!phase.nameAnimBase.empty()) slot = phase.nameAnimBase;
        // A length of 0 or less counts as not given. It is worked out once and stored in the
        // phase, so a later use finds it set: a 0.8 s clip with 0.1 added gives 0.9 s.
        if (phase.durationAnim <= 0.0f && !phase.nameAnimOriginal.empty())
            phase.durationAnim = _owner->ClipLength(phase.nameAnimOriginal) + phase.plusDurationAnim;
        duration = phase.durationAnim;
    }
    // Also covers an empty phase list, where duration is still -1; a length of 0 or less would end
    // the skill in its first Update.
    mDuration = duration > 0.0f ? duration : kFallbackPhase;
    _owner->CroosFadeAnimation(slot, 0.0f, 0.0f, 0.0f);
}

void StandInKit::Update() {
    if (!IsRunning()) return;
    BaseCharacter* o = owner.Get();
    // A struck or parked owner is no longer in the skill state it started from, so this early end
    // sends no report.
    if (o == nullptr || o->stateID() == StateID::HittedStateID || o->stateID() == StateID::NullStateID) {
        EndSkill();
        return;
    }
    mRunDeltaTime += static_cast<float>(engine::Time::DeltaTime());
    if (mRunDeltaTime >= mDuration) EndSkill();
}

void StandInKit::EndSkill() {
    if (!IsRunning()) return;
    // The base end comes before the report, so the state is reloaded with the skill already over.
    BaseSkill::EndSkill();
    BaseCharacter* o = owner.Get();
    if (o == nullptr) return;
    const bool reports = mStartState == static_cast<int>(StateID::NormalSkillStateID) ||
                         mStartState == static_cast<int>(StateID::UltimateStateID);
    // Reports only to the state that started it, and only while the owner is still there.
    if (reports && static_cast<int>(o->stateID()) == mStartState && o->currentState)
        o->currentState->ReloadState(skillReloadParam.get());
}
