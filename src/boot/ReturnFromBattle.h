#pragma once
// Leaving a battle (GlobalInfo::ChangeScence): behind a black fade it ends a running big-boss death
// cinematic, clears the battle's pools, reports how the battle ended ("win" when the win screen is open,
// "lose" when the lose screen is, else "exit"), clears the battle-only run state, waits for the battle to
// unload, rebuilds the menu layer with the target screen, resets the per-battle boosters, restarts the main
// music and re-arms the hero-editor tutorial check. A step that fails ends the routine there.
// One return runs at a time: several screens can reach it (pause, lose, offer, win), and a second run would
// fade, unload and push the hub twice, so a call while one runs is ignored with a warning.
#include <string>

#include "engine/core/Routine.h"

class ReturnFromBattle {
public:
    static constexpr float FadeSeconds = 0.2f;
    static constexpr float TrackingRequestDelay = 1.0f;

    // The result the level-end report gets for the screens open now.
    static std::string CurrentResult();
    static engine::Routine Run(std::string menu);
    // A return is under way (from its first step until its routine ends or is stopped).
    static bool IsRunning() { return sRunning; }
    static void ResetForTests() { sRunning = false; }

private:
    inline static bool sRunning = false;
};
