#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "HubTestEnv.h"
#include "boot/GameManager.h"
#include "data/tables/ConfigDataManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/SceneManager.h"
#include "fight/BattleManager.h"
#include "framework/audio/AudioManager.h"
#include "framework/ui/BlockUI.h"
#include "services/remote/GameRemoteConfigSingleton.h"

using namespace hubtest;

namespace {

// Four map scenes at build indices 1-4 (map 3 has no battle manager when asked), installed before the game
// boots so that the first run's preload finds them.
class BattleLoadingTest : public HubTest {
protected:
    void SetUp() override {
        BootTest::SetUp();
        InstallMaps(brokenMap);
        ASSERT_TRUE(RunOfflinePastLaunchScreen());
        hub = EditHeroMenu::I();
        data = GameData::I();
        // The launch screen warmed up the real battle screen: the fake takes its place in the cache.
        for (const auto& cached : KFramework::CanvasManager::UICached[GlobalInfo::UIBattleMenu])
            if (cached) engine::Engine::I().DestroyImmediate(cached->GetGameObject());
        KFramework::CanvasManager::UICached.erase(GlobalInfo::UIBattleMenu);
        battleScreen = Fake(GlobalInfo::UIBattleMenu, KFramework::eUILayer::Menu);
        GlobalInfo::canShowBigBoss = false;
        GlobalInfo::currentBigBoss.reset();
    }
    void InstallMaps(int withoutManager) {
        auto& scenes = engine::SceneManager::I();
        std::vector<std::string> list{"Scenes/Boot"};
        for (int id = 1; id <= 4; ++id) {
            const std::string path = "Test/Map" + std::to_string(id);
            engine::Json root = {{"name", "Map" + std::to_string(id)}};
            if (id != withoutManager) root["components"] = engine::Json::array({{{"type", "BattleManager"}}});
            scenes.AddSource(path, engine::Json{{"roots", engine::Json::array({root})}});
            list.push_back(path);
        }
        scenes.SetBuildList(list);
    }
    // A player past the tutorial facing a level that plays the VS screen.
    void ReadyForAStoryFight(int progress = 4) {
        // The first run's preloaded battle is not fought here.
        if (engine::Scene* preloaded = engine::SceneManager::I().GetSceneByBuildIndex(4)) engine::SceneManager::I().UnloadScene(preloaded);
        Played(progress);
        auto& levels = GameRemoteConfigSingleton::I()->listConfigLevel;
        levels[static_cast<size_t>(progress)].bossType = eBossType::None;
        ClaimToday();
        Reopen();
    }
    int BattleScreenPushes() const { return static_cast<int>(std::count(opened->begin(), opened->end(), GlobalInfo::UIBattleMenu)); }
    bool RunUntilBattleScreen(int maxFrames = 600) {
        return engine->RunUntil([&] { return BattleScreenPushes() > 0 || hub->LoadFailedLast(); }, maxFrames);
    }

    int brokenMap = 0;
    RecordingScreen* battleScreen = nullptr;
};

TEST_F(BattleLoadingTest, TheFirstRunPreloadsTheBigBossMapWhileTheLaunchScreenRuns) {
    EXPECT_TRUE(hub->_isHaveLoadingMapBattle);
    EXPECT_EQ(hub->mMapId, EditHeroMenu::BigBossMapId);
    ASSERT_NE(GameManager::currentMap, nullptr);
    EXPECT_EQ(GameManager::currentMap->id, 4);
    EXPECT_NE(engine::SceneManager::I().GetSceneByBuildIndex(4), nullptr);
    EXPECT_NE(BattleManager::I(), nullptr);
}

TEST_F(BattleLoadingTest, AfterThePreloadTheFirstFightOnlySwitchesScenes) {
    GlobalInfo::canShowBigBoss = true;
    const size_t scenesBefore = engine::SceneManager::I().LoadedScenes().size();
    hub->LoadingPreBattle();
    // The hero's intro plays on the hub model first; after it no load and no quarter-second wait come before
    // the battle screen.
    const auto& intros = hub->mConfigIntroAnim->listAnimIntroFightInfo;
    ASSERT_FALSE(intros.empty());
    float longest = 0.0f;
    for (const auto& intro : intros) longest = std::max(longest, intro.delay + intro.durationAnim / intro.speed);
    ASSERT_TRUE(RunUntilBattleScreen(static_cast<int>(longest * 60.0f) + 4));
    EXPECT_EQ(BattleScreenPushes(), 1);
    EXPECT_EQ(engine::SceneManager::I().LoadedScenes().size(), scenesBefore);
    EXPECT_EQ(engine::SceneManager::I().GetActiveScene(), engine::SceneManager::I().GetSceneByBuildIndex(4));
    EXPECT_EQ(KFramework::CanvasManager::IsSpecificUIShown(EditHeroMenu::Identifier), nullptr);
    EXPECT_FALSE(KFramework::BlockUI::IsShown());
}

TEST_F(BattleLoadingTest, FightFromTheHubPlaysTheVsScreenThenLoadsAMapAndShowsTheBattle) {
    ReadyForAStoryFight();
    hub->buttonFight->Press();
    EXPECT_FALSE(hub->_canForceInGame);
    EXPECT_TRUE(hub->buttonSkipVS->GetGameObject()->ActiveSelf());
    ASSERT_TRUE(RunUntilBattleScreen());
    ASSERT_EQ(BattleScreenPushes(), 1);
    EXPECT_GE(hub->mMapId, 1);
    EXPECT_LE(hub->mMapId, 3);
    ASSERT_NE(GameManager::currentMap, nullptr);
    EXPECT_EQ(GameManager::currentMap->id, hub->mMapId);
    EXPECT_EQ(engine::SceneManager::I().GetActiveScene(), engine::SceneManager::I().GetSceneByBuildIndex(hub->mMapId));
    EXPECT_EQ(KFramework::AudioManager::I()->currentMusic, KFramework::MusicIndex::BATTLE);
    EXPECT_FALSE(KFramework::BlockUI::IsShown());
}

TEST_F(BattleLoadingTest, ASkipLoadsOnceTheClosingHasPlayedAndTheVsEndStartsNoSecondLoad) {
    ReadyForAStoryFight();
    hub->buttonFight->Press();
    const double pressed = GameTime();
    engine->RunUntil([&] { return GameTime() - pressed >= 1.9 - 1e-6; }, 600);
    hub->buttonSkipVS->Press();
    const double skipped = GameTime();
    EXPECT_TRUE(KFramework::BlockUI::IsShown());
    EXPECT_FALSE(hub->buttonSkipVS->GetGameObject()->ActiveSelf());
    EXPECT_EQ(hub->eventAnimMenu.animatorMenu->CurrentStateName(), EditHeroMenu::SkipHideState);
    ASSERT_TRUE(RunUntilBattleScreen());
    // The load began durationCustom - 2 s after the skip (and took a few frames of its own).
    EXPECT_GE(GameTime() - skipped, hub->eventAnimMenu.durationCustom - EditHeroMenu::SkipVSWindow);
    engine->RunFrames(6 * 60);
    EXPECT_EQ(BattleScreenPushes(), 1);
}

class BrokenMapLoadingTest : public BattleLoadingTest {
protected:
    void SetUp() override {
        brokenMap = 1;
        BattleLoadingTest::SetUp();
    }
};

TEST_F(BrokenMapLoadingTest, AMapWithoutABattleManagerBringsTheHubBackAndKeepsTheSave) {
    // One map in the table: every normal battle draws map 1, whose scene has no battle manager.
    ConfigDataManager::configMap->records.resize(1);
    ReadyForAStoryFight();
    const int matches = data->GetMatchCount();
    const int progress = data->GetStoryModeProgress();
    engine::LogCapture log;
    hub->buttonFight->Press();
    ASSERT_TRUE(RunUntilBattleScreen());
    EXPECT_TRUE(hub->LoadFailedLast());
    EXPECT_EQ(BattleScreenPushes(), 0);
    EXPECT_EQ(KFramework::CanvasManager::GetCurrentMenuByLayer(KFramework::eUILayer::Menu), hub);
    EXPECT_TRUE(hub->buttonFight->interactable);
    EXPECT_FALSE(KFramework::BlockUI::IsShown());
    EXPECT_EQ(engine::SceneManager::I().GetSceneByBuildIndex(1), nullptr);
    EXPECT_EQ(GameManager::currentMap, nullptr);
    EXPECT_EQ(data->GetMatchCount(), matches);
    EXPECT_EQ(data->GetStoryModeProgress(), progress);
    // And FIGHT works again.
    engine->RunFrames(30);
    EXPECT_TRUE(hub->buttonFight->interactable);
}

} // namespace
