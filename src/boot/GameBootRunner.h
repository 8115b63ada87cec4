#pragma once
// The one component of the game scene ("Scenes/Game"): when the scene starts it starts the game with the
// options the app chose (GameBoot::SetLaunchOptions). A start that throws is logged and kept in
// GameBoot::StartError, so a headless run can stop on it.
#include "engine/core/Component.h"

class GameBootRunner : public engine::Component {
protected:
    void Start() override;
};
