#pragma once
// The big boss's idle: the base idle (its transitions read the boss's never-filled input), a new pause drawn
// on entry, and the boss AI's move decision every frame.
#include "fight/states/CharacterIdleState.h"

class AIBossControl;

class NPCBossIdleState : public CharacterIdleState {
public:
    NPCBossIdleState(BaseCharacter* parent, AIBossControl* ai) : CharacterIdleState(parent), mAI(ai) {}

    void EnterState() override;
    void ExcuseState() override;

private:
    AIBossControl* mAI;
};
