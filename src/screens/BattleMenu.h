#pragma once
// The battle screen ("Menu/BattleMenu"). Only the run-wide values leaving a battle reads exist so far.
#include "engine/core/Ref.h"
#include "framework/ui/BaseUIMenu.h"

#include "skills/BaseCutSceneBoss.h"

class BattleMenu : public KFramework::BaseUIMenu {
public:
    // The big-boss death cinematic of the current battle while it plays, or none.
    inline static engine::Ref<BaseCutSceneBoss> baseCutSceneBossDeath;

    static void ResetForTests() { baseCutSceneBossDeath.Reset(); }
};
