#pragma once
// One move of the big boss: a combo step (a strike with the boss's damage, or bullets) that never chains:
// the boss goes back to idle as soon as the step's chain window opens.
#include "fight/states/CharacterAtkComboState.h"

class AIBossControl;

class NPCBossAtkComboState : public CharacterAtkComboState {
public:
    NPCBossAtkComboState(BaseCharacter* parent, AIBossControl* ai, int comboIndex, bool isFinal)
        : CharacterAtkComboState(parent, comboIndex, isFinal), mAI(ai) {}

    void LoadData() override;
    void EnterState() override;

protected:
    bool ChainDecision() override;

private:
    AIBossControl* mAI;
};
