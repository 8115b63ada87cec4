/*
 * Pays for the normal skill, launches it from the pool and then waits for its end message.
 * CanEnterState has to pass first, because entry uses powerInfo and subtracts the cost without
 * testing either. endSkill is false only while a skill is under way.
 */
#include "fight/states/CharacterNormalSkillState.h"

#include "fight/FightServices.h"
#include "fight/character/BaseCharacter.h"
#include "skills/BaseSkill.h"
#include "skills/ReloadStateParam.h"

bool CharacterNormalSkillState::CanEnterState() {
    return _parent->powerInfo && _parent->MP() >= static_cast<float>(_parent->powerInfo->NormalMoveCost);
}

void CharacterNormalSkillState::EnterState() {
    BaseCharacter& f = *_parent;
    // 1. The opponent is down: nothing is spent, the state waits for the battle to force another.
    if (f._opponent && f._opponent->isDead()) {
        endSkill = true;
        return;
    }
    // 2. to 4.
    if (f.isNpc) ++f.counterInputSkill;
    endSkill = false;
    f.SetMP(f.MP() - static_cast<float>(f.powerInfo->NormalMoveCost));
    if (!f.isNpc) FightServices::GameManager().Vibration();
    // 6. and 7.
    f.UpdateFacingEnemy();
    BaseSkill* skill = f.SpawnSkillFromPool(f.animInfo->skillData.namePoolObject);
    skillData.Reset(skill);
    // With no pooled object there would be no end message, so the state returns to idle at once.
    if (skill == nullptr) {
        f.ChangeState(f.idleState.get(), false);
        return;
    }
    skill->StartSkill(&f);
}

void CharacterNormalSkillState::ReloadState(ReloadStateParam* reloadData) {
    auto* message = dynamic_cast<SkillReloadParam*>(reloadData);
    if (message == nullptr || message->namePoolSkill != _parent->animInfo->skillData.namePoolObject) return;
    // A report can come after the fighter has moved on, and must not pull it out of its newer
    // state.
    if (_parent->currentState == this) _parent->ChangeState(_parent->idleState.get(), false);
}

void CharacterNormalSkillState::ExitState() { endSkill = true; }
