#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "HubTestEnv.h"
#include "boot/GameManager.h"
#include "data/tables/ConfigBigBossInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/SceneManager.h"
#include "fight/BattleCamera.h"
#include "fight/BattleManager.h"
#include "fight/character/BaseCharacter.h"
#include "framework/audio/AudioManager.h"
#include "framework/ui/BlockUI.h"
#include "services/remote/GameRemoteConfigSingleton.h"

using namespace hubtest;

namespace {

// The four map scenes at build indices 1-4, installed before the game boots so that the first run's preload
// finds them: the shipped ones, but for a map a test breaks (a scene without a battle manager, or with a battle
// manager that has no map, so its load fails).
class BattleLoadingTest : public HubTest {
protected:
    void SetUp() override {
        BootTest::SetUp();
        InstallMaps(brokenMap, mapWithoutMapInfo);
        ASSERT_TRUE(RunOfflinePastLaunchScreen());
        hub = EditHeroMenu::I();
        data = GameData::I();
        // The launch screen warmed up the real battle screen: the fake takes its place in the cache.
        for (const auto& cached : KFramework::CanvasManager::UICached[GlobalInfo::UIBattleMenu])
            if (cached) engine::Engine::I().DestroyImmediate(cached->GetGameObject());
        KFramework::CanvasManager::UICached.erase(GlobalInfo::UIBattleMenu);
        battleScreen = Fake(GlobalInfo::UIBattleMenu, KFramework::eUILayer::Menu);
        if (GlobalInfo::currentBigBoss) preloadedBoss = GlobalInfo::currentBigBoss->nameBigBoss;
        GlobalInfo::canShowBigBoss = false;
        GlobalInfo::currentBigBoss.reset();
    }
    void InstallMaps(int withoutManager, int withoutMapInfo) {
        auto& scenes = engine::SceneManager::I();
        std::vector<std::string> list{"Scenes/Boot"};
        for (int id = 1; id <= 4; ++id) {
            if (id != withoutManager && id != withoutMapInfo) {
                list.push_back("Scenes/Map_0" + std::to_string(id));
                continue;
            }
            const std::string path = "Test/Map" + std::to_string(id);
            engine::Json root = {{"name", "Map" + std::to_string(id)}};
            if (id == withoutMapInfo) root["components"] = engine::Json::array({{{"type", "BattleManager"}}});
            scenes.AddSource(path, engine::Json{{"roots", engine::Json::array({root})}});
            list.push_back(path);
        }
        list.push_back("Scenes/Game");
        scenes.SetBuildList(list);
    }
    // A player past the tutorial facing a level that plays the VS screen.
    void ReadyForAStoryFight(int progress = 4) {
        // The first run's preloaded battle is not fought here.
        if (engine::Scene* preloaded = engine::SceneManager::I().GetSceneByBuildIndex(4)) engine::SceneManager::I().UnloadScene(preloaded);
        Played(progress);
        data->SetStepTutorialBattle(3); // past the battle tutorial too: the fighters start at their spawn points
        auto& levels = GameRemoteConfigSingleton::I()->listConfigLevel;
        levels[static_cast<size_t>(progress)].bossType = eBossType::None;
        ClaimToday();
        Reopen();
    }
    int BattleScreenPushes() const { return static_cast<int>(std::count(opened->begin(), opened->end(), GlobalInfo::UIBattleMenu)); }
    bool RunUntilBattleScreen(int maxFrames = 600) {
        return engine->RunUntil([&] { return BattleScreenPushes() > 0 || hub->LoadFailedLast(); }, maxFrames);
    }

    // The battle of the last load stands as the battle screen finds it: both fighters built, bound and frozen
    // at their spawn points, both avatars there, the map's fighter light on and the camera following.
    void ExpectBattleReady(const std::string& bigBoss = "") {
        BattleManager* battle = BattleManager::I();
        ASSERT_NE(battle, nullptr);
        EXPECT_EQ(battle->LoadStatus(), eBattleLoadStatus::Loaded) << battle->LoadError();
        BaseCharacter* player = battle->PlayerCharacter.Get();
        BaseCharacter* enemy = battle->EnemyCharacter.Get();
        ASSERT_TRUE(player && enemy);
        EXPECT_EQ(player->_opponent.Get(), enemy);
        EXPECT_EQ(enemy->_opponent.Get(), player);
        EXPECT_TRUE(player->isPause());
        ASSERT_TRUE(battle->currentMap && battle->currentMap->p1SpawmPoint);
        EXPECT_NEAR(player->GetTransform().Position().x, battle->currentMap->p1SpawmPoint->GetTransform().Position().x, 1e-4);
        if (bigBoss.empty()) {
            EXPECT_NEAR(enemy->GetTransform().Position().x, battle->currentMap->p2SpawmPoint->GetTransform().Position().x, 1e-4);
        }
        EXPECT_TRUE(GameManager::isInBattle);
        EXPECT_NE(GameManager::InGameAvatar1.runtime, nullptr) << "the player's avatar is a capture";
        if (!bigBoss.empty()) {
            EXPECT_EQ(GameManager::InGameAvatar2.runtime, nullptr) << "the boss's avatar is its sprite, not a capture";
            const SpriteData* sprite =
                ConfigBigBossInfo::FindSprite(ConfigDataManager::configBigBossInfo->listSpirteBigBossAvatar, bigBoss);
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(GameManager::InGameAvatar2.name, sprite->sprite.name);
        } else {
            EXPECT_NE(GameManager::InGameAvatar2.runtime, nullptr);
        }
    }
    bool CameraFollows() const { return BattleCamera::IsInstanceValid() && BattleCamera::I()->isInitDone; }

    int brokenMap = 0;
    int mapWithoutMapInfo = 0;
    std::string preloadedBoss;
    RecordingScreen* battleScreen = nullptr;
};

TEST_F(BattleLoadingTest, TheFirstRunPreloadsTheBigBossMapWhileTheLaunchScreenRuns) {
    EXPECT_TRUE(hub->_isHaveLoadingMapBattle);
    EXPECT_EQ(hub->mMapId, EditHeroMenu::BigBossMapId);
    ASSERT_NE(GameManager::currentMap, nullptr);
    EXPECT_EQ(GameManager::currentMap->id, 4);
    EXPECT_NE(engine::SceneManager::I().GetSceneByBuildIndex(4), nullptr);
    ASSERT_FALSE(preloadedBoss.empty());
    ExpectBattleReady(preloadedBoss);
    EXPECT_FALSE(CameraFollows()) << "the camera follows once the battle shows";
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
    EXPECT_TRUE(CameraFollows());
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
    ExpectBattleReady();
    EXPECT_TRUE(CameraFollows());
    MapInfo* map = BattleManager::I()->currentMap.Get();
    ASSERT_TRUE(map && map->charLight);
    EXPECT_TRUE(map->charLight->ActiveSelf());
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

// Map 1 broken one way or the other: its scene has no battle manager, or its battle manager has no map, so
// the fighters cannot be built.
struct BrokenMap {
    std::string name;
    bool withoutManager;
    std::string error;
};

class BrokenMapLoadingTest : public BattleLoadingTest, public ::testing::WithParamInterface<BrokenMap> {
protected:
    void SetUp() override {
        (GetParam().withoutManager ? brokenMap : mapWithoutMapInfo) = 1;
        BattleLoadingTest::SetUp();
    }
};

TEST_P(BrokenMapLoadingTest, BringsTheHubBackWithTheErrorAndKeepsTheSave) {
    // One map in the table: every normal battle draws map 1.
    ConfigDataManager::configMap->records.resize(1);
    ReadyForAStoryFight();
    const int matches = data->GetMatchCount();
    const int progress = data->GetStoryModeProgress();
    engine::LogCapture log;
    hub->buttonFight->Press();
    ASSERT_TRUE(RunUntilBattleScreen());
    EXPECT_TRUE(hub->LoadFailedLast());
    EXPECT_TRUE(log.Contains(GetParam().error)) << testing::PrintToString(log.Errors());
    EXPECT_EQ(BattleScreenPushes(), 0);
    EXPECT_EQ(KFramework::CanvasManager::GetCurrentMenuByLayer(KFramework::eUILayer::Menu), hub);
    EXPECT_TRUE(hub->buttonFight->interactable);
    EXPECT_FALSE(KFramework::BlockUI::IsShown());
    EXPECT_EQ(engine::SceneManager::I().GetSceneByBuildIndex(1), nullptr);
    EXPECT_EQ(GameManager::currentMap, nullptr);
    EXPECT_FALSE(GameManager::isInBattle);
    EXPECT_EQ(data->GetMatchCount(), matches);
    EXPECT_EQ(data->GetStoryModeProgress(), progress);
    // And FIGHT works again.
    engine->RunFrames(30);
    EXPECT_TRUE(hub->buttonFight->interactable);
}

INSTANTIATE_TEST_SUITE_P(Maps, BrokenMapLoadingTest,
                         ::testing::Values(BrokenMap{"WithoutABattleManager", true, "the scene of map 1 has no battle manager"},
                                           BrokenMap{"WithoutItsMap", false, "battle load step 1: the battle manager has no currentMap"}),
                         [](const auto& info) { return info.param.name; });

// A big boss whose avatar sprite is missing cannot show its battle screen (it waits for both avatars): the
// load ends there and the hub comes back.
TEST_F(BattleLoadingTest, ABigBossWithoutAnAvatarSpriteEndsTheLoadAndBringsTheHubBack) {
    ReadyForAStoryFight();
    GlobalInfo::canShowBigBoss = true;
    GlobalInfo::currentBigBoss = std::make_shared<ConfigBigBossInfoRecord>(ConfigDataManager::configBigBossInfo->records.front());
    GlobalInfo::currentBigBoss->nameBigBoss = "NoSuchBoss";
    engine::LogCapture log;
    hub->LoadingPreBattle();
    ASSERT_TRUE(engine->RunUntil([&] { return hub->LoadFailedLast(); }, 1200));
    EXPECT_TRUE(log.Contains("listSpirteBigBossAvatar has no sprite for the big boss \"NoSuchBoss\"")) << testing::PrintToString(log.Errors());
    EXPECT_EQ(BattleScreenPushes(), 0);
    EXPECT_EQ(engine::SceneManager::I().GetSceneByBuildIndex(EditHeroMenu::BigBossMapId), nullptr);
    EXPECT_FALSE(GameManager::isInBattle);
    EXPECT_TRUE(GameManager::InGameAvatar1.Empty() && !GameManager::InGameAvatar1.runtime);
    EXPECT_TRUE(hub->buttonFight->interactable);
}

} // namespace
