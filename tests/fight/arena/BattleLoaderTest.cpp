// Loading and unloading a battle in the real map scenes: the frame count, the first run, the big boss, the
// battle tutorial's start, failures with their step, and the unload without a map.
#include "fight/arena/ArenaTestEnv.h"

namespace fighttest {
namespace {

// Chooses heroes, loads a map scene, steps frames until the load task completes, and then looks at
// the battle manager's status, error and two fighters. Whatever steers the load must be set before
// LoadBattle runs: the saved builds, the tutorial step and the big boss in GlobalInfo, the caches
// and the map's spawn points. The game manager's current map links load and unload, because
// unloading finds its scene through it.
class BattleLoaderTest : public ArenaTest {
protected:
    static SpriteRef Avatar(const std::string& name) {
        SpriteRef avatar;
        avatar.name = name;
        return avatar;
    }
    // Leads from a mapping id to the key under which the GameLoadData caches hold the hero. The id
    // must exist, as the result is used unchecked.
    static std::string KeyOfMapping(int mappingId) {
        return ConfigDataManager::configFighter->GetByMappingId(mappingId)->CharacterKey();
    }
};

TEST_F(BattleLoaderTest, AnOrdinaryLoadTakesTenFramesAndLeavesBothFightersFrozenAtTheirSpawns) {
    FightStage::UseHeroes("Corvin", "Brawnox");
    BattleManager* battle = LoadMap(1);
    ASSERT_NE(battle, nullptr);
    // An exact count, so one more or one less awaited frame in the loader shows up here.
    // LoadFrames gives up at 100, which a hanging load would return.
    EXPECT_EQ(LoadFrames(battle), 10);
    EXPECT_EQ(battle->LoadStatus(), eBattleLoadStatus::Loaded);
    BaseCharacter* p1 = battle->PlayerCharacter.Get();
    BaseCharacter* p2 = battle->EnemyCharacter.Get();
    ASSERT_TRUE(p1 && p2);
    EXPECT_EQ(p1->animInfo, GameLoadData::allCharacterInfo.at("Corvin"));
    EXPECT_EQ(p2->animInfo, GameLoadData::allCharacterInfo.at("Brawnox"));
    EXPECT_FLOAT_EQ(p1->GetTransform().Position().x, battle->currentMap->p1SpawmPoint->GetTransform().Position().x);
    EXPECT_FLOAT_EQ(p2->GetTransform().Position().x, battle->currentMap->p2SpawmPoint->GetTransform().Position().x);
    // Both stay paused after the load; it is not the loader that lets them fight.
    EXPECT_TRUE(p1->isPause());
    EXPECT_TRUE(p2->isPause());
    EXPECT_TRUE(FightServices::GameManager().isInBattle());
    EXPECT_TRUE(KFramework::PoolManager::I()->IsMapped(p1->CharacterId));
    // The arena box from the map's extent; both formulas agree under the maps' sign rules.
    const MapInfo& map = *battle->currentMap;
    EXPECT_FLOAT_EQ(battle->MapBound.Min().x, map.left);
    EXPECT_FLOAT_EQ(battle->MapBound.Max().x, map.right);
    EXPECT_FLOAT_EQ(battle->MapBound.Min().y, map.ground);
    EXPECT_FLOAT_EQ(map.MapBound.Min().x, battle->MapBound.Min().x);
    EXPECT_FLOAT_EQ(map.MapBound.Max().y, battle->MapBound.Max().y);
}

TEST_F(BattleLoaderTest, ABigBossLoadTakesNineFramesAndPutsTheBossUnderItsAnchor) {
    FightStage::UseHeroes("Corvin", "Tarrax");
    GlobalInfo::canShowBigBoss = true;
    // The boss the hub would have chosen: its model carries the boss's clips.
    ASSERT_FALSE(ConfigDataManager::configBigBossInfo->records.empty());
    // GlobalInfo gets its own copy of the record, independent of the table. The fixture's TearDown
    // clears both boss settings, so later tests load an ordinary opponent.
    GlobalInfo::currentBigBoss =
        std::make_shared<ConfigBigBossInfoRecord>(ConfigDataManager::configBigBossInfo->records.front());
    BattleManager* battle = LoadMap(4);
    ASSERT_NE(battle, nullptr);
    ASSERT_TRUE(battle->bossPosition);
    // Read before the load, so the boss is compared with where the anchor stood in the scene and
    // not with a place the loader might have moved it to.
    const glm::vec3 anchor = battle->bossPosition->GetTransform().Position();
    EXPECT_EQ(LoadFrames(battle), 9);
    ASSERT_EQ(battle->LoadStatus(), eBattleLoadStatus::Loaded) << battle->LoadError();
    BaseCharacter* boss = battle->EnemyCharacter.Get();
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(boss->isBigBoss);
    // The boss carries -1 in place of an ordinary character id.
    EXPECT_EQ(boss->CharacterId, -1);
    EXPECT_EQ(boss->GetGameObject()->Parent(), battle->bossPosition.Get());
    EXPECT_FLOAT_EQ(boss->GetTransform().Position().x, anchor.x);
}

TEST_F(BattleLoaderTest, TheFirstRunFightsWithRecordFiveWhateverWeaponTheBuildHolds) {
    // A fresh record: no match played, the hero editor's tutorial not begun; the saved build is a weapon one.
    *record->CurrentCharacter() = *FightStage::HeroBuild("Kairon");
    ASSERT_TRUE(record->CurrentCharacter()->isWeaponPart);
    *record->CurrentEnemy() = *FightStage::HeroBuild("Brawnox");
    // Both zeros are what makes this a first run, so they are checked before the load. With either
    // of them different the saved build might be used and the test would prove nothing.
    ASSERT_EQ(record->GetMatchCount(), 0);
    ASSERT_EQ(record->stepTutorialEditHero(), 0);
    BattleManager* battle = LoadMap(2);
    LoadFrames(battle);
    ASSERT_EQ(battle->LoadStatus(), eBattleLoadStatus::Loaded) << battle->LoadError();
    const std::string first = KeyOfMapping(5);
    EXPECT_EQ(battle->PlayerCharacter->animInfo, GameLoadData::allCharacterInfo.at(first));
    // The prefab must come from the same record. Taking it from Kairon, whose weapon is in the
    // saved build, is the mistake this line would catch.
    EXPECT_EQ(battle->PlayerCharacter->namePrefab, GameLoadData::allCharacterInfo.at(first)->linkCharacterPrefab);
}

TEST_F(BattleLoaderTest, ALaterRunWithAWeaponTakesTheWeaponHerosModelAndIdle) {
    FightStage::UseHeroes("Corvin", "Brawnox");
    // Corvin's body with Kairon's weapon arm.
    CharacterPartsSave& build = *record->CurrentCharacter();
    // Only the right hand changes, so the body parts still identify Corvin. The flag on the next
    // line has to be set along with it, as it marks the build as one with a weapon.
    build.SetPartId(ePartType::R_Hand, FightStage::HeroBuild("Kairon")->PartId(ePartType::R_Hand));
    build.isWeaponPart = true;
    BattleManager* battle = LoadMap(1);
    LoadFrames(battle);
    ASSERT_EQ(battle->LoadStatus(), eBattleLoadStatus::Loaded) << battle->LoadError();
    const auto& kairon = GameLoadData::allCharacterInfo.at("Kairon");
    // The result is a mix: the animation info follows the body, while the prefab and the idle
    // animation follow the weapon's hero.
    EXPECT_EQ(battle->PlayerCharacter->animInfo, GameLoadData::allCharacterInfo.at("Corvin"));
    EXPECT_EQ(battle->PlayerCharacter->namePrefab, kairon->linkCharacterPrefab);
    EXPECT_EQ(battle->PlayerCharacter->nameAnimIdle, kairon->idleAnim);
}

TEST_F(BattleLoaderTest, TheBattleTutorialStartsCloseInWhateverTheSpawnsSay) {
    FightStage::UseHeroes("Corvin", "Brawnox");
    record->SetStepTutorialBattle(0);
    BattleManager* battle = LoadMap(3);
    LoadFrames(battle);
    ASSERT_EQ(battle->LoadStatus(), eBattleLoadStatus::Loaded) << battle->LoadError();
    // The tutorial puts the fighters at -1 and 1, two units apart, in place of the map's spawn
    // points.
    EXPECT_FLOAT_EQ(battle->PlayerCharacter->GetTransform().Position().x, -1.0f);
    EXPECT_FLOAT_EQ(battle->EnemyCharacter->GetTransform().Position().x, 1.0f);
}

TEST_F(BattleLoaderTest, AHeroMissingFromTheCachesFailsAtStepThreeWithTheSceneFile) {
    FightStage::UseHeroes("Corvin", "Brawnox");
    // The saved build still names the hero, but its power entry is gone, so the load starts
    // normally and fails only when it comes to the opponent.
    GameLoadData::allCharacterPower.erase("Brawnox");
    BattleManager* battle = LoadMap(1);
    engine::LogCapture log;
    const int frames = LoadFrames(battle);
    EXPECT_EQ(frames, 2); // the task completes at its failure: the callers wait only for completion
    EXPECT_EQ(battle->LoadStatus(), eBattleLoadStatus::Failed);
    EXPECT_EQ(battle->LoadFailedStep(), 3);
    EXPECT_NE(battle->LoadError().find("assets/Scenes/Map_01.json"), std::string::npos) << battle->LoadError();
    EXPECT_NE(battle->LoadError().find("Brawnox"), std::string::npos);
    EXPECT_TRUE(log.Contains("battle load step 3"));
    // A failed load is not rolled back: the player made before the failure stays. Callers must be
    // ready for a player without an opponent.
    EXPECT_NE(battle->PlayerCharacter.Get(), nullptr);
    EXPECT_EQ(battle->EnemyCharacter.Get(), nullptr);
}

TEST_F(BattleLoaderTest, AMapWithoutASpawnPointFailsAtTheFirstStep) {
    FightStage::UseHeroes("Corvin", "Brawnox");
    BattleManager* battle = LoadMap(2);
    battle->currentMap->p2SpawmPoint.Reset();
    // Called directly and not through LoadFrames, to see that the task is complete before a single
    // frame has run.
    engine::Task<void> task = battle->LoadBattle();
    EXPECT_TRUE(task.IsCompleted()); // the first step runs inside the call
    EXPECT_EQ(battle->LoadFailedStep(), 1);
    EXPECT_NE(battle->LoadError().find("p2SpawmPoint"), std::string::npos);
    EXPECT_EQ(battle->PlayerCharacter.Get(), nullptr);
}

TEST_F(BattleLoaderTest, TheTryAgainReloadInTheSameSceneKeepsThePools) {
    FightStage::UseHeroes("Corvin", "Brawnox");
    BattleManager* battle = LoadMap(1);
    LoadFrames(battle);
    // Kept before the fighters are destroyed, because the pool is asked for this id after the
    // reload.
    const int id = battle->PlayerCharacter->CharacterId;
    engine->Destroy(battle->PlayerCharacter->GetGameObject());
    engine->Destroy(battle->EnemyCharacter->GetGameObject());
    // The manager's references are emptied as well, so the second load starts without fighters, as
    // the first one did.
    battle->PlayerCharacter.Reset();
    battle->EnemyCharacter.Reset();
    Frames(1);
    EXPECT_EQ(LoadFrames(battle), 10);
    EXPECT_EQ(battle->LoadStatus(), eBattleLoadStatus::Loaded);
    EXPECT_TRUE(KFramework::PoolManager::I()->IsMapped(id));
    EXPECT_NE(battle->PlayerCharacter.Get(), nullptr);
}

TEST_F(BattleLoaderTest, UnloadingGoesByTheCurrentMapsBuildIndexAndClearsTheAvatars) {
    FightStage::UseHeroes("Corvin", "Brawnox");
    BattleManager* battle = LoadMap(1);
    LoadFrames(battle);
    FightServices::GameManager().SetInGameAvatar1(Avatar("avatar-1"));
    engine::Task<void> unload = battle->UnloadBattle();
    // The battle flag falls within the UnloadBattle call itself; the scene goes only in the frames
    // after it.
    EXPECT_FALSE(FightServices::GameManager().isInBattle());
    ASSERT_TRUE(Until([&] { return unload.IsCompleted(); }, 20));
    EXPECT_FALSE(unload.IsCanceled());
    EXPECT_EQ(engine::SceneManager::I().GetSceneByBuildIndex(1), nullptr);
    // The manager goes with its scene, so the battle pointer must not be used from here on.
    EXPECT_EQ(BattleManager::I(), nullptr);
    EXPECT_TRUE(FightServices::GameManager().InGameAvatar1().name.empty());
}

TEST_F(BattleLoaderTest, UnloadingWithoutACurrentMapSaysSoAndStillClearsTheAvatars) {
    FightStage::UseHeroes("Corvin", "Brawnox");
    BattleManager* battle = LoadMap(1);
    LoadFrames(battle);
    // Taken away after the load, so the unload has no build index by which to find the scene.
    FightServices::GameManager().SetCurrentMap(nullptr);
    FightServices::GameManager().SetInGameAvatar2(Avatar("avatar-2"));
    engine::LogCapture log;
    engine::Task<void> unload = battle->UnloadBattle();
    ASSERT_TRUE(Until([&] { return unload.IsCompleted(); }, 20));
    EXPECT_TRUE(log.Contains("GameManager.currentMap null"));
    EXPECT_TRUE(FightServices::GameManager().InGameAvatar2().name.empty());
    // The fighters that exist are hidden; the scene stays.
    EXPECT_NE(engine::SceneManager::I().GetSceneByBuildIndex(1), nullptr);
    // The battle pointer is still good here because the scene was not unloaded.
    EXPECT_FALSE(battle->PlayerCharacter->GetGameObject()->ActiveSelf());
}

TEST_F(BattleLoaderTest, UnloadingTwiceSaysTheSceneIsGone) {
    FightStage::UseHeroes("Corvin", "Brawnox");
    BattleManager* battle = LoadMap(1);
    LoadFrames(battle);
    engine::Task<void> first = battle->UnloadBattle();
    ASSERT_TRUE(Until([&] { return first.IsCompleted(); }, 20));
    // A second manager (a stage's) asked to unload the same map: nothing to find.
    FightStage other;
    engine::LogCapture log;
    // Map 1 is still the current map, so this gets as far as looking for the scene, unlike the
    // unload without a map, which logs a different message.
    engine::Task<void> second = other.Battle()->UnloadBattle();
    ASSERT_TRUE(Until([&] { return second.IsCompleted(); }, 20));
    EXPECT_TRUE(log.Contains("Not found unload scene"));
}

} // namespace
} // namespace fighttest
