/*
 * Pays for the ultimate, dims the backdrop and launches the pooled skill, then waits for its end
 * message. Entry relies on CanEnterState having checked powerInfo and the energy. Each dimming
 * needs a matching call with the map's fog colour, made by the end message or by a failed spawn.
 */
#include "fight/states/CharacterUltimateState.h"

#include "fight/BattleManager.h"
#include "fight/FightServices.h"
#include "fight/character/BaseCharacter.h"
#include "skills/BaseSkill.h"
#include "skills/ReloadStateParam.h"

bool CharacterUltimateState::CanEnterState() {
    return _parent->powerInfo && _parent->MP() >= static_cast<float>(_parent->powerInfo->UltimateMoveCost);
}

void CharacterUltimateState::EnterState() {
    BaseCharacter& f = *_parent;
    if (f._opponent && f._opponent->isDead()) {
        // Returning here comes before the cost and the dimming, so there is nothing to undo.
        endSkill = true;
        return;
    }
    if (f.isNpc) ++f.counterInputUltimate;
    endSkill = false;
    f.SetMP(f.MP() - static_cast<float>(f.powerInfo->UltimateMoveCost));
    if (!f.isNpc) FightServices::GameManager().Vibration();
    BattleManager::OpenOrHideUltimateBg(&f, f.colorUltimateBg, true);
    f.UpdateFacingEnemy();
    BaseSkill* skill = f.SpawnSkillFromPool(f.animInfo->ultimateData.namePoolObject);
    _ultimateData.Reset(skill);
    if (skill == nullptr) {
        BattleManager::OpenOrHideUltimateBg(&f, BattleManager::CurrentMapFogColor(), false);
        f.ChangeState(f.idleState.get(), false);
        return;
    }
    skill->StartSkill(&f);
}

void CharacterUltimateState::ReloadState(ReloadStateParam* reloadData) {
    auto* message = dynamic_cast<SkillReloadParam*>(reloadData);
    if (message == nullptr || message->namePoolSkill != _parent->animInfo->ultimateData.namePoolObject) return;
    // Done before the state test, so the backdrop recovers even if the fighter has already left.
    BattleManager::OpenOrHideUltimateBg(_parent, BattleManager::CurrentMapFogColor(), false);
    if (_parent->currentState == this) _parent->ChangeState(_parent->idleState.get(), false);
}

void CharacterUltimateState::ExitState() { endSkill = true; }
