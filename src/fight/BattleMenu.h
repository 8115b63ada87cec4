#pragma once
// The battle screen ("Menu/BattleMenu") and the fight's event hub. The statics, events and flags the fight
// uses are declared here and defined in src/fight/BattleMenu.cpp (the fight sits below the screens); the
// screen's own members and operations belong to the battle screen.
//
// The fighters read `I()` to know whether the battle screen is up (player input is sampled only while it
// exists and its object is active), `isPause`, and raise or listen to the events below.
#include <glm/vec4.hpp>

#include "data/record/GameEvent.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "framework/ui/BaseUIMenu.h"

#include "skills/BaseCutSceneBoss.h"

class BattleMenu : public KFramework::BaseUIMenu {
public:
    // The battle screen instance (the first one created while none is registered), or null.
    static BattleMenu* I();

    // The battle is paused (an ad for the ultimate, the pause screen); a hit-stop never gives time back then.
    static bool isPause;
    // The player's (P1) or the opponent's (P2) ultimate backdrop is up.
    static bool IsUltimateP1;
    static bool IsUltimateP2;
    // Backdrop of a side switched: (colour, shown, the fighter's body transform).
    static GameEvent<glm::vec4, bool, engine::Transform*> EventUpdateBlackSceenP1;
    static GameEvent<glm::vec4, bool, engine::Transform*> EventUpdateBlackSceenP2;
    // Scene fog off (false) while a cinematic ultimate plays, on again (true) at its fade.
    static GameEvent<bool> EventUltimateCutSceneFog;
    // The double-damage phase began.
    static GameEvent<> EventUpdateX2Damge;
    // A fighter's health reached 0 (raised once per battle by the HUD panel or the referee).
    static GameEvent<> EventUpdateEndBattle;
    // Seconds the combo counter waits before hiding while a cinematic ultimate plays (0: its own 2 s).
    static float delayHideTotalHit;
    // The big-boss death cinematic of the current battle while it plays, or none.
    static engine::Ref<BaseCutSceneBoss> baseCutSceneBossDeath;

    // Every static back to its start value (a new battle screen, tests).
    static void ResetForTests();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static engine::Ref<BattleMenu> sInstance;
};
