#pragma once
// The fight fixture over the real map scenes: a map loaded on top by its id (also the game manager's current
// map) and the battle loader run to its end.
#include "fight/FightTestEnv.h"

#include "data/tables/ConfigBigBossInfo.h"
#include "data/tables/ConfigFighter.h"
#include "engine/core/Scene.h"
#include "engine/data/SceneManager.h"
#include "fight/BattleCamera.h"
#include "fight/arena/MapInfo.h"
#include "framework/pool/PoolManager.h"

namespace fighttest {

class ArenaTest : public FightTest {
protected:
    void TearDown() override {
        GlobalInfo::canShowBigBoss = false;
        GlobalInfo::currentBigBoss.reset();
        FightTest::TearDown();
    }
    // The map scene of this id, loaded on top and started (its limits exist), and its battle manager.
    BattleManager* LoadMap(int id) {
        engine::Scene* scene = engine::SceneManager::I().LoadScene(id, engine::LoadSceneMode::Additive);
        EXPECT_NE(scene, nullptr);
        auto table = ConfigDataManager::configMap;
        FightServices::GameManager().SetCurrentMap(std::shared_ptr<const ConfigMapItem>(table, table->GetRecord(id)));
        Frames(1);
        return BattleManager::I();
    }
    // Starts the load and counts the frames until its task completes.
    int LoadFrames(BattleManager* battle) {
        engine::Task<void> task = battle->LoadBattle();
        int frames = 0;
        while (!task.IsCompleted() && frames < 100) {
            Frames(1);
            ++frames;
        }
        return frames;
    }
    // A map with two heroes loaded and ready (fighters frozen).
    BattleManager* Battle(int mapId, const std::string& playerHero = "Corvin", const std::string& enemyHero = "Brawnox") {
        FightStage::UseHeroes(playerHero, enemyHero);
        BattleManager* battle = LoadMap(mapId);
        LoadFrames(battle);
        EXPECT_EQ(battle->LoadStatus(), eBattleLoadStatus::Loaded) << battle->LoadError();
        return battle;
    }
    static BattleCamera* Camera() { return BattleCamera::I(); }
};

} // namespace fighttest
