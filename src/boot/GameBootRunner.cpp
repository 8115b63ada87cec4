/*
 * Starts the game from the scene's component and turns a standard exception into a kept error, a
 * log line and an error screen, so that it does not escape into the engine.
 */
#include "boot/GameBootRunner.h"

#include <exception>

#include "boot/GameBoot.h"
#include "boot/StartupErrorScreen.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"

void GameBootRunner::Start() {
    // Taken as a copy first, because Start runs the registered resets and GameBoot's own reset
    // blanks the launch options.
    const GameBootOptions options = GameBoot::LaunchOptions();
    try {
        GameBoot::Start(engine::Engine::I(), options);
    } catch (const std::exception& e) {
        GameBoot::SetStartError(e.what());
        engine::Log::Error("kfight: the game could not start: ", e.what());
        StartupErrorScreen::Show("The game could not start.", {e.what()});
    }
}

KF_REGISTER_COMPONENT(GameBootRunner)
