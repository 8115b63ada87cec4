#pragma once
// State 12: the fighter's cinematic ultimate, entered by fighters whose record names a cinematic when their
// energy covers `UltimateMoveCost`. `endSkill` is true once the state has been left.
//
// Stand-in until the cinematic ultimates are built: entering goes straight back to idle (no energy is
// spent, nothing is shown), and says so in the log once per battle.
#include "fight/states/BasicState.h"

class CharacterUltimateCutSceneTimeLineState : public BasicState {
public:
    explicit CharacterUltimateCutSceneTimeLineState(BaseCharacter* parent)
        : BasicState(parent, StateID::UltimateCutSceneTimeLineStateID) {}

    bool endSkill = true;

    bool CanEnterState() override;
    void EnterState() override;
    void ExitState() override;

protected:
    CharacterUltimateCutSceneTimeLineState(BaseCharacter* parent, StateID id) : BasicState(parent, id) {}
    void BackToIdle(const char* who, const char* what);
};
