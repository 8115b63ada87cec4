#pragma once
// A computer's combo step: the player's step, whose chaining is the AI's. Once t reaches the chain opening
// plus 0.0275 s (the final step: its time to idle) the AI is asked once: it chains (at once or after a
// delay), or the step goes back to idle. Every frame the step also advances the AI's 10-second clock.
// Leaving the final step completes the task and thinks at once.
#include "fight/states/CharacterAtkComboState.h"

class AIControl;

class NPCAtkComboState : public CharacterAtkComboState {
public:
    static constexpr float ChainLag = 0.0275f;

    NPCAtkComboState(BaseCharacter* parent, AIControl* ai, int comboIndex, bool isFinal)
        : CharacterAtkComboState(parent, comboIndex, isFinal), mAI(ai) {}

    void EnterState() override;
    void ExcuseState() override;
    void ExitState() override;

protected:
    bool ChainDecision() override;

private:
    AIControl* mAI;
    bool mAsked = false;
};
