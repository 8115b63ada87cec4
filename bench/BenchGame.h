#pragma once
// What the fight benchmarks start from: a headless engine with a fixed seed, the desktop services over a
// scratch data folder of its own (removed at the end), quiet logs, the layers and tables loaded, and the
// game's managers with a new player record on one object. PrepareBattle picks the heroes and the map of the
// next battle, as the hub does before it loads the map scene.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigBigBossInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/LayerSettings.h"
#include "engine/platform/PlatformServices.h"
#include "fight/FightServices.h"
#include "fight/FightStage.h"

class BenchGame {
public:
    // name: the scratch folder's prefix.
    BenchGame(const std::string& name, uint64_t seed) {
        scratch = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
        if (!mkdtemp(scratch.data())) scratch.clear();
        engine::EngineSettings settings;
        settings.headless = true;
        settings.seed = seed;
        engine = std::make_unique<engine::Engine>(settings);
        engine::PlatformOptions platform;
        platform.dataDir = scratch;
        engine::PlatformServices::InstallDesktop(*engine, platform, nullptr);
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        engine::LayerSettings::Load();
        ConfigDataManager::LoadAll();
        managers = engine::GameObject::Create("[Game]");
        managers->AddComponent<GlobalInfo>();
        managers->AddComponent<GameData>()->SetData("");
    }
    ~BenchGame() {
        engine.reset();
        std::error_code ec;
        if (!scratch.empty()) std::filesystem::remove_all(scratch, ec);
    }
    // bigBoss: the first boss of the table, as the hub sets a big-boss battle up. The managers outlive the
    // map scene's load.
    void PrepareBattle(const char* player, const char* enemy, int map, bool bigBoss) {
        engine->DontDestroyOnLoad(managers);
        FightStage::UseHeroes(player, enemy);
        GlobalInfo::canShowBigBoss = bigBoss;
        if (bigBoss && ConfigDataManager::configBigBossInfo && !ConfigDataManager::configBigBossInfo->records.empty())
            GlobalInfo::currentBigBoss =
                std::make_shared<ConfigBigBossInfoRecord>(ConfigDataManager::configBigBossInfo->records.front());
        auto maps = ConfigDataManager::configMap;
        FightServices::GameManager().SetCurrentMap(std::shared_ptr<const ConfigMapItem>(maps, maps->GetRecord(map)));
    }

    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    std::string scratch;
    std::unique_ptr<engine::Engine> engine;
    engine::GameObject* managers = nullptr;
};
