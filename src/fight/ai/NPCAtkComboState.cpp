/*
 * Puts the AI's answer in place of the player's input at the end of a combo step, asking once per
 * entry through mAsked and falling back to the base step when the AI is not driving.
 */
#include "fight/ai/NPCAtkComboState.h"

#include "engine/core/Time.h"
#include "fight/ai/AIControl.h"
#include "fight/character/BaseCharacter.h"

void NPCAtkComboState::EnterState() {
    mAsked = false;
    CharacterAtkComboState::EnterState();
}

void NPCAtkComboState::ExcuseState() {
    if (mAI && mAI->Driving()) mAI->AdvanceUltimateClock(static_cast<float>(engine::Time::DeltaTime()));
    CharacterAtkComboState::ExcuseState();
}

bool NPCAtkComboState::ChainDecision() {
    if (mAI == nullptr || !mAI->Driving()) return CharacterAtkComboState::ChainDecision();
    BaseCharacter& f = *_parent;
    const float t = runDeltalTime;
    if (!mAsked) {
        // A window opening at 0.4 s is asked about at 0.4275 s.
        const float at = isFinalCombat ? _durationToIdle : _durationToNextCombat + ChainLag;
        if (t < at) return false;
        mAsked = true;
        if (!mAI->AtkComboThinking(_comboIndex)) {
            f.ChangeState(f.idleState.get(), false);
            return true;
        }
        return Left();
    }
    // The AI chose to chain after a delay; should that change be stopped, the step still ends on time.
    if (!mAI->isChangingState && t >= _durationToIdle) {
        f.ChangeState(f.idleState.get(), false);
        return true;
    }
    return false;
}

void NPCAtkComboState::ExitState() {
    CharacterAtkComboState::ExitState();
    if (isFinalCombat && mAI && mAI->Driving()) {
        // The task is cleared before thinking, so that the thinking picks a new one instead of
        // going on with the finished attack.
        mAI->CompleteTask();
        mAI->IdleStateThinking(false);
    }
}
