#pragma once
// The computer's guard: built with the others, but no decision of the AI enters it, so the NPC never blocks.
#include "fight/states/CharacterBlockState.h"

class AIControl;

class NPCBlockState : public CharacterBlockState {
public:
    NPCBlockState(BaseCharacter* parent, AIControl* ai) : CharacterBlockState(parent), mAI(ai) {}

private:
    [[maybe_unused]] AIControl* mAI;
};
