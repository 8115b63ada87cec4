#pragma once
// The player's fighter: driven by the touch controls (PlayerInputManager), dressed with the run's build to
// fight with, its health, energy and combo damage from the saved build. It runs before the computer's fighter
// in every frame.
#include "fight/character/BaseCharacter.h"

class PlayerControl : public BaseCharacter {
public:
    static constexpr int kExecutionOrder = 10;
    int ExecutionOrder() const override { return kExecutionOrder; }

    void InitFighter(int id, const std::string& linkCharacterWeaponPart, const std::string& nameAnimIdle,
                     std::shared_ptr<CharacterInfo> anim, std::shared_ptr<CharacterPower> power) override;
};
