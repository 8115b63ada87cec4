#pragma once
// The player's touch controls (keyboard and gamepad on the desktop) sampled into the fighter's Controller,
// once per frame while the battle screen is up. Presses are counted on the player's fighter for tracking.
#include "fight/character/Controller.h"

class BaseCharacter;

class PlayerInputManager : public Controller {
public:
    explicit PlayerInputManager(BaseCharacter* owner) : mOwner(owner) {}

    void UpdateInput() override;
    // This is the controller of the battle's player fighter.
    bool IsFocus() const;

private:
    BaseCharacter* mOwner;
};
