#pragma once
// The battle builder of the loaded map scene. Only what leaving a battle needs exists so far: the instance
// of the loaded battle and its unload, which does nothing yet and says so in the log.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class BattleManager : public engine::Component {
public:
    // The battle manager of the loaded battle, or null when no battle is loaded.
    static BattleManager* I() { return sInstance.Get(); }
    static void ResetForTests() {
        sInstance.Reset();
        canSkipInterstitial = false;
    }

    // Cleared at every load; set after a rewarded ad so the next result-screen interstitial is skipped.
    static bool canSkipInterstitial;

    // Tears the battle down; the task completes when it is gone.
    virtual engine::Task<void> UnloadBattle();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    inline static engine::Ref<BattleManager> sInstance;
};
