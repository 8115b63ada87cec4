#pragma once
// State 10: the in-fight ultimate (fighters without a cinematic). Entering pays `UltimateMoveCost`, dims the
// backdrop in the fighter's ultimate colour and starts the pooled ultimate skill; its end report undims the
// backdrop and, while the fighter is still here, returns it to idle.
#include "engine/core/Ref.h"
#include "fight/states/BasicState.h"

class BaseSkill;

class CharacterUltimateState : public BasicState {
public:
    explicit CharacterUltimateState(BaseCharacter* parent) : BasicState(parent, StateID::UltimateStateID) {}

    engine::Ref<BaseSkill> _ultimateData;
    bool endSkill = true;

    bool CanEnterState() override;
    void EnterState() override;
    void ReloadState(ReloadStateParam* reloadData) override;
    void ExitState() override;
};
