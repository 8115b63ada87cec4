#include "skills/CharacterUltimateCutSceneTimeLineState.h"

#include "fight/StandInLog.h"
#include "fight/character/BaseCharacter.h"

bool CharacterUltimateCutSceneTimeLineState::CanEnterState() {
    return _parent->MP() >= static_cast<float>(_parent->powerInfo ? _parent->powerInfo->UltimateMoveCost : 0);
}

void CharacterUltimateCutSceneTimeLineState::EnterState() {
    BackToIdle("CharacterUltimateCutSceneTimeLineState",
               "the cinematic ultimate is not built yet; the fighter goes back to idle");
}

void CharacterUltimateCutSceneTimeLineState::ExitState() { endSkill = true; }

void CharacterUltimateCutSceneTimeLineState::BackToIdle(const char* who, const char* what) {
    endSkill = false;
    StandInLog::Note(who, what);
    _parent->ChangeState(_parent->idleState.get(), false);
}
