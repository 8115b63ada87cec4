#pragma once
// State 7, one object per combo step (record `_comboIndex` of the fighter's combat list; the big boss's moves
// for a boss). A step may first dash up to the opponent, then plays its clip at its own speed with a push,
// opens a hit window in which the hit box is cast (or a boss move fires its bullets), spawns its timed
// effects, and opens a chain window in which the input decides what follows: the next step, an energy move
// or idle. All times are seconds of scaled game time on `runDeltalTime`, which restarts when the clip starts
// after a dash; every clip time of the record is divided by its play speed v. The computer's and the boss's
// steps replace only the decision at the chain window (ChainDecision).
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "data/tables/BaseConfigHitData.h"
#include "fight/states/BasicState.h"

class CharacterAtkComboState : public BasicState {
public:
    CharacterAtkComboState(BaseCharacter* parent, int comboIndex, bool isFinal)
        : BasicState(parent, StateID::AtkComboStateID), _comboIndex(comboIndex), isFinalCombat(isFinal) {}

    int32_t _comboIndex = 0;
    bool isFinalCombat = false;
    bool _canActionEventHit = false;
    bool _checkEventHitOneTime = false;
    bool _canForceMore = false;
    float _durationAnim = -1.0f; // D
    float _durationToIdle = 0.0f;
    float _durationToNextCombat = -1.0f;
    float _startPercentAnim = 0.0f;
    float mDelayMoreForce = 0.0f;
    float mDurationStartHit = -1.0f;
    float mDurationEndHit = -1.0f;
    float mRunDeltaTimeMoreForce = -0.1f;
    int32_t mIndexSound = 0;
    int32_t mIndexEffectAnim = 0;
    bool mCanReturnIdle = true;
    bool mCanNextCombatWhenHittedOp = false;
    bool mCanForceNextActionAtk = false;
    bool mCanMoveOnOpponent = false;
    glm::vec3 mTargetOnOpponent{0.0f};
    HitDataPtr _configHit;

    void LoadData() override;
    void EnterState() override;
    void ExcuseState() override;
    void ExitState() override;

    // The record this step runs; null when the list has no entry for the index.
    const BaseConfigHitData* Config() const { return _configHit.get(); }
    // The clip has started (no dash is pending).
    bool ClipStarted() const { return mClipStarted; }

protected:
    // The chain window has opened (t reached its opening); returns true when it changed the state. The
    // player's form reads the input.
    virtual bool ChainDecision();
    // Changes to the next step, or to idle from the last step once t reached `_durationToIdle`; true when the
    // state changed.
    bool GoNextOrIdle();
    bool Left() const;
    BasicState* NextStep() const;

private:
    void StartClip();
    void SetTimings(bool inReach);
    void RunEffects();
    void RunHitWindow();
    bool mClipStarted = false;
    bool mEnteredInReach = false;
};
