/*
 * Builds the long-lived object that carries the game's managers, on an engine that is already
 * current. Start wipes the process-wide state and records the debug choice, then loads the layer
 * names, attaches the components one by one to a root that survives scene loads, and installs the
 * fight's reward service last. The launch options and the start error sit in statics, so they do
 * not depend on any scene object.
 */
#include "boot/GameBoot.h"

#include <stdexcept>

#include "boot/GameManager.h"
#include "boot/LocalNotificationConsole.h"
#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "boot/FightRewardsLive.h"
#include "economy/DailyRewardManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Template.h"
#include "engine/physics/LayerSettings.h"
#include "framework/ProcessState.h"
#include "framework/time/TimeServer.h"
#include "screens/debug/DebugPanels.h"
#include "framework/config/FrameworkGlobalConfig.h"
#include "services/GameAds.h"
#include "services/promo/KPromoManager.h"
#include "services/remote/GameRemoteConfig.h"
#include "services/tracking/GameTracking.h"

KF_REGISTER_RESET(GameBoot::ResetForTests)
// The battle screen's statics have no source file of their own yet.

bool GameBoot::DebugEnabled() { return DebugPanels::StartedWithDebug(); }

void GameBoot::ResetForTests() {
    sLaunch = {};
    sStartError.clear();
}

engine::GameObject* GameBoot::Start(engine::Engine& engine, const GameBootOptions& options) {
    // Checked before anything is reset, so a call with the wrong engine throws and leaves the
    // present state as it was.
    if (engine::Engine::Current() != &engine) throw std::logic_error("GameBoot::Start: the engine is not the current one");
    KFramework::ProcessState::ResetForTests();
    // Has to follow the resets, so that none of them can undo the choice made for this run.
    DebugPanels::SetStartedWithDebug(options.debug);

    std::vector<std::string> layerErrors;
    // Layer errors are logged but do not stop the boot; the managers are built either way.
    if (!engine::LayerSettings::Load(engine::LayerSettings::kResourcePath, &layerErrors))
        for (const std::string& e : layerErrors) engine::Log::Error(e);

    engine::GameObject* root = engine::GameObject::Create(RootName);
    engine.DontDestroyOnLoad(root);
    // Order matters only for Start: the game manager starts last, once every manager is awake.
    root->AddComponent<GlobalInfo>();
    root->AddComponent<KFramework::TimeServer>();
    root->AddComponent<GameData>();
    root->AddComponent<GameRemoteConfig>();
    root->AddComponent<DailyRewardManager>();
    GameAds* ads = root->AddComponent<GameAds>();
    ads->_Config = KFramework::FrameworkGlobalConfig::Load();
    ads->LoadSceneSettings(GameAds::SettingsResource);
    root->AddComponent<GameTracking>();
    root->AddComponent<KPromoManager>();
    root->AddComponent<ConfigDataManager>();
    root->AddComponent<LocalNotificationConsole>();
    // The off-screen stage the battle avatars and part pictures are rendered on, kept for the run.
    engine::Template::InstantiateResource("Prefabs/CaptureStage", root);
    root->AddComponent<GameManager>();
    FightServices::SetRewards(std::make_shared<FightRewardsLive>());
    return root;
}
