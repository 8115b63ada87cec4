#pragma once
// One fighter state. The fighter owns its states and runs one at a time: each frame it adds the scaled frame
// time to `runDeltalTime`, calls ExcuseState and then CheckNextState; each physics step FixedExcuseState.
// Every operation does nothing here except CanEnterState, which answers true; callers ask CanEnterState
// before they switch, ChangeState never does.
#include "fight/states/StateID.h"

class BaseCharacter;
class ReloadStateParam;

class BasicState {
public:
    BasicState(BaseCharacter* parent, StateID id) : _stateID(id), _parent(parent) {}
    virtual ~BasicState() = default;
    BasicState(const BasicState&) = delete;
    BasicState& operator=(const BasicState&) = delete;

    // Seconds of scaled game time since the state was entered; 0 once it is left.
    float runDeltalTime = 0.0f;

    StateID ID() const { return _stateID; }
    BaseCharacter* Parent() const { return _parent; }

    virtual void LoadData() {}
    virtual void CheckNextState() {}
    // A message from a skill or an attack; may be null.
    virtual void ReloadState(ReloadStateParam* /*reloadData*/) {}
    virtual void ExcuseState() {}
    virtual void FixedExcuseState() {}
    virtual void EnterState() {}
    virtual void ExitState() {}
    virtual bool CanEnterState() { return true; }

protected:
    StateID _stateID;
    BaseCharacter* _parent;
};
