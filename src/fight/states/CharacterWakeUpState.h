#pragma once
// State 15: getting up after a reaction. It plays the slot `nameAnimBase` and lasts 70 % of the clip
// `nameAnim`; without a slot it lasts nothing. Then idle.
#include <string>

#include "fight/states/BasicState.h"

class CharacterWakeUpState : public BasicState {
public:
    static constexpr float ShareOfClip = 0.7f;

    explicit CharacterWakeUpState(BaseCharacter* parent) : BasicState(parent, StateID::WakeUpStateID) {}

    float durationAnim = 0.0f;
    std::string nameAnimBase;
    std::string nameAnim;

    void SetNameAnim(const std::string& base, const std::string& anim) {
        nameAnimBase = base;
        nameAnim = anim;
    }

    void EnterState() override;
    void CheckNextState() override;
};
