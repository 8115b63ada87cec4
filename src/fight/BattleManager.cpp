#include "fight/BattleManager.h"

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "framework/ProcessState.h"

KF_REGISTER_COMPONENT(BattleManager)

bool BattleManager::canSkipInterstitial = false;
KF_REGISTER_RESET(BattleManager::ResetForTests)

void BattleManager::Awake() {
    if (!sInstance) sInstance = engine::Ref<BattleManager>(this);
}

void BattleManager::OnDestroy() {
    if (sInstance.Get() == this) sInstance.Reset();
}

engine::Task<void> BattleManager::UnloadBattle() {
    engine::Log::Info("battle: nothing was unloaded (the battle loader is not built yet)");
    return engine::Task<void>::Completed();
}
