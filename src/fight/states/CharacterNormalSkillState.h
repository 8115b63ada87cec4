#pragma once
// State 8: the normal skill. Entering pays `NormalMoveCost`, faces the opponent and starts the fighter's
// pooled skill object; the state ends when that skill reports its end (a SkillReloadParam naming the
// fighter's own skill pool). `endSkill` is true once the state has been left; the battle screen waits for
// it before the knock-out.
#include "engine/core/Ref.h"
#include "fight/states/BasicState.h"

class BaseSkill;

class CharacterNormalSkillState : public BasicState {
public:
    explicit CharacterNormalSkillState(BaseCharacter* parent) : BasicState(parent, StateID::NormalSkillStateID) {}

    engine::Ref<BaseSkill> skillData;
    bool endSkill = true;

    bool CanEnterState() override;
    void EnterState() override;
    void ReloadState(ReloadStateParam* reloadData) override;
    void ExitState() override;
};
