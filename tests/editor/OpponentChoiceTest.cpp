/*
 * Checks what the hub settles before a battle: the level record, the difficulty scale, the
 * opponent's six parts, and whether the fight starts directly or behind the VS screen. Most cases
 * edit the remote level list in place, then call OnFight or LoadingPreBattle. The outcome is
 * spread over shared state: static fields of GlobalInfo, the current enemy in the game data and
 * the hub's _canForceInGame. The NeedRandomEnemy flag links one fight to the next, since a new
 * opponent is drawn while it is set and the old one is kept otherwise. The first-run big boss, the
 * name plates and the map draw are covered as well.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "HubTestEnv.h"
#include "data/tables/ConfigDataManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "screens/debug/CheatMenu.h"
#include "services/remote/GameRemoteConfigSingleton.h"
#include "support/CaseNames.h"

using namespace hubtest;

namespace {

using kftest::operator<<;

class OpponentChoiceTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        remote = GameRemoteConfigSingleton::I();
        ASSERT_NE(remote, nullptr);
        // The cases edit levels 0 and 2 by index, so the list needs at least three entries.
        ASSERT_GT(remote->listConfigLevel.size(), 2u);
        // The boot may have left an opponent behind. With the flag set, the first fight of a case
        // draws a new one.
        data->SetNeedRandomEnemy(true);
        // The first run set up its big-boss match; these fights are story fights.
        GlobalInfo::canShowBigBoss = false;
        GlobalInfo::currentBigBoss.reset();
    }
    // The level at a progress gets a kind and a hero.
    ConfigShowNpcOnMatchRecord& Level(int progress, eBossType kind, int hero) {
        // A reference into the live list, so the hub sees the edit at its next fight. The index is
        // not checked: progress must be below the list's size.
        auto& level = remote->listConfigLevel[static_cast<size_t>(progress)];
        level.bossType = kind;
        level.characterId = hero;
        return level;
    }
    // The first part of a hero and a slot in the part table.
    static int PartOf(int hero, ePartType type) {
        // The first match in table order wins, and -1 means that the hero has no part for the
        // slot.
        for (const ConfigPart& p : ConfigDataManager::configCharacters->parts)
            if (p.characterId == hero && p.partType == type) return p.partId;
        return -1;
    }
    static const ConfigPart& Part(int id) { return ConfigDataManager::configCharacters->GetPartById(id); }
    // The slots run body, head, right hand, left hand, right foot, left foot. The array is
    // returned by value, so a result kept from one fight can be compared after the next.
    std::array<int, 6> Enemy() const { return data->CurrentEnemy()->partsId; }
    GameRemoteConfig* remote = nullptr;
};

struct LevelKindCase {
    const char* name;
    eBossType kind;
    bool direct; // no VS screen
};

class OpponentLevelKindTest : public OpponentChoiceTest, public ::testing::WithParamInterface<LevelKindCase> {};

TEST_P(OpponentLevelKindTest, BossLevelsBringTheirHeroInFull) {
    // Any hero with a full set would do; each right-side part has its left twin at the next id,
    // which is why slots 3 and 5 are expected at one more than slots 2 and 4.
    const int hero = 3;
    Played(2);
    Level(2, GetParam().kind, hero);
    hub->LoadingPreBattle();
    EXPECT_EQ(hub->_canForceInGame, GetParam().direct);
    const auto ids = Enemy();
    EXPECT_EQ(ids[0], PartOf(hero, ePartType::Body));
    EXPECT_EQ(ids[1], PartOf(hero, ePartType::Head));
    EXPECT_EQ(ids[2], PartOf(hero, ePartType::R_Hand));
    EXPECT_EQ(ids[3], ids[2] + 1);
    EXPECT_EQ(ids[4], PartOf(hero, ePartType::R_Foot));
    EXPECT_EQ(ids[5], ids[4] + 1);
    // The weapon flag follows the right hand, not the body or the head.
    EXPECT_EQ(data->CurrentEnemy()->isWeaponPart, Part(ids[2]).isWeaponPart);
    // The draw uses the flag up, so a retry of this level keeps the same opponent.
    EXPECT_FALSE(data->NeedRandomEnemy());
    ASSERT_NE(GlobalInfo::currentConfigShowNpc, nullptr);
    EXPECT_EQ(GlobalInfo::currentConfigShowNpc->bossType, GetParam().kind);
}

// FullPart brings the hero in full like the other two kinds, but still goes through the VS screen.
INSTANTIATE_TEST_SUITE_P(Kinds, OpponentLevelKindTest,
                         ::testing::Values(LevelKindCase{"Boss", eBossType::Boss, true},
                                           LevelKindCase{"Warning", eBossType::Warning, true},
                                           LevelKindCase{"FullPart", eBossType::FullPart, false}),
                         kftest::CaseName());

TEST_F(OpponentChoiceTest, TheFirstLevelPutsFixedPartsOnItsHerosBody) {
    const int hero = 5;
    // One match is counted so that this is not the very first match. Progress stays at 0, which
    // selects the first level.
    data->Data().MatchCount = 1;
    data->SetStepTutorialEditHero(2);
    data->SetStoryModeProgress(0);
    Level(0, eBossType::None, hero);
    hub->OnFight();
    // The hero supplies the body alone; the other five slots get the fixed ids 126 to 130, with no
    // draw involved.
    EXPECT_EQ(Enemy(), (std::array<int, 6>{PartOf(hero, ePartType::Body), 126, 127, 128, 129, 130}));
}

TEST_F(OpponentChoiceTest, PastTheLevelListTheOpponentIsCommonPartsAndTheVsScreenPlays) {
    // The size of the list is one past its last index, so no level record exists for this
    // progress.
    Played(static_cast<int>(remote->listConfigLevel.size()));
    hub->LoadingPreBattle();
    EXPECT_EQ(GlobalInfo::currentConfigShowNpc, nullptr);
    EXPECT_EQ(GlobalInfo::scaleValueNpc, nullptr);
    EXPECT_FALSE(hub->_canForceInGame);
    const auto ids = Enemy();
    // The part type's number is also its slot index. The left slots are left out of the loop and
    // checked below as twins of the right ones.
    for (ePartType type : {ePartType::Body, ePartType::Head, ePartType::R_Hand, ePartType::R_Foot}) {
        const ConfigPart& p = Part(ids[static_cast<size_t>(type)]);
        EXPECT_EQ(p.rarity, eRarity::Common) << static_cast<int>(type);
        EXPECT_EQ(p.partType, type);
    }
    EXPECT_EQ(ids[3], ids[2] + 1);
    EXPECT_EQ(ids[5], ids[4] + 1);
}

TEST_F(OpponentChoiceTest, ALevelWithARandomOpponentDrawsItsOtherPartsAfterTheFirstLevel) {
    const int hero = 7;
    Played(2);
    Level(2, eBossType::None, hero);
    hub->LoadingPreBattle();
    EXPECT_FALSE(hub->_canForceInGame);
    const auto ids = Enemy();
    EXPECT_EQ(ids[0], PartOf(hero, ePartType::Body));
    // The draw is random, so the rarity is checked and not the ids. The body is fixed by the
    // level's hero.
    for (ePartType type : {ePartType::Head, ePartType::R_Hand, ePartType::R_Foot})
        EXPECT_EQ(Part(ids[static_cast<size_t>(type)]).rarity, eRarity::Common);
}

TEST_F(OpponentChoiceTest, ARetryKeepsTheOpponentButChoosesTheLevelAndItsScaleAgain) {
    Played(2);
    Level(2, eBossType::None, 7);
    // This first fight draws the opponent and clears NeedRandomEnemy, which makes the second one a
    // retry.
    hub->OnFight();
    const auto first = Enemy();
    data->SetDifficulty(data->CurrentGameMode(), GameDifficult::HARD);
    // Hero 9 would give other parts if the opponent were drawn again. The record and the HARD
    // scale do change, which shows that they are chosen at each fight.
    Level(2, eBossType::Warning, 9);
    hub->OnFight();
    EXPECT_EQ(Enemy(), first);
    ASSERT_NE(GlobalInfo::currentConfigShowNpc, nullptr);
    EXPECT_EQ(GlobalInfo::currentConfigShowNpc->bossType, eBossType::Warning);
    EXPECT_EQ(GlobalInfo::scaleValueNpc->scaleHP, remote->listConfigLevel[2].scaleValueHard.scaleHP);
}

TEST_F(OpponentChoiceTest, TheScaleFollowsTheSavedDifficultyOfTheMode) {
    Played(2);
    for (GameDifficult d : {GameDifficult::EASY, GameDifficult::MEDIUM, GameDifficult::HARD}) {
        data->SetDifficulty(data->CurrentGameMode(), d);
        remote->listConfigLevel[2].scaleValueEasy.scaleDMG = 0.1f;
        remote->listConfigLevel[2].scaleValueMedium.scaleDMG = 0.2f;
        remote->listConfigLevel[2].scaleValueHard.scaleDMG = 0.3f;
        hub->OnFight();
        ASSERT_NE(GlobalInfo::scaleValueNpc, nullptr);
        // The difficulties count from 0, so EASY expects 0.1 * 1, MEDIUM 0.1 * 2 and HARD 0.1 * 3,
        // matching the three values set above.
        EXPECT_FLOAT_EQ(GlobalInfo::scaleValueNpc->scaleDMG, 0.1f * (static_cast<int>(d) + 1)) << static_cast<int>(d);
    }
}

TEST_F(OpponentChoiceTest, ABigBossFightHasNoVsScreenNoLevelAndDrawsTheNextOpponentAnew) {
    Played(2);
    Level(2, eBossType::None, 7);
    // Turned off beforehand, so that finding it on afterwards proves that the big-boss fight asked
    // for a new draw.
    data->SetNeedRandomEnemy(false);
    GlobalInfo::canShowBigBoss = true;
    GlobalInfo::currentBigBoss = std::make_shared<ConfigBigBossInfoRecord>(ConfigDataManager::configBigBossInfo->records[0]);
    const auto before = Enemy();
    hub->LoadingPreBattle();
    EXPECT_TRUE(hub->_canForceInGame);
    EXPECT_EQ(GlobalInfo::currentConfigShowNpc, nullptr);
    EXPECT_EQ(GlobalInfo::scaleValueNpc, nullptr);
    EXPECT_TRUE(data->NeedRandomEnemy());
    // The saved opponent is left as it was; the next story fight replaces it.
    EXPECT_EQ(Enemy(), before);
}

TEST_F(OpponentChoiceTest, TheFirstMatchStartsDirectlyWhateverItsLevelIs) {
    // A None level after the first match goes to the VS screen, so the match count of 0 is what
    // makes this one direct.
    ASSERT_EQ(data->GetMatchCount(), 0);
    Level(0, eBossType::None, 7);
    GlobalInfo::canShowBigBoss = false;
    hub->LoadingPreBattle();
    EXPECT_TRUE(hub->_canForceInGame);
}

TEST_F(OpponentChoiceTest, TheTestingOverrideTakesOverAfterTheLevelAndScale) {
    Played(2);
    CheatMenu::enableChangeNPC(true);
    CheatMenu::changeCharIdNPC_Body(12);
    CheatMenu::changeCharIdNPC_Head(13);
    CheatMenu::changeCharIdNPC_R_Hand(14);
    CheatMenu::changeCharIdNPC_R_Foot(16);
    hub->OnFight();
    // The left hand and foot have no setting of their own: 14 brings 15 and 16 brings 17.
    EXPECT_EQ(Enemy(), (std::array<int, 6>{12, 13, 14, 15, 16, 17}));
    EXPECT_NE(GlobalInfo::currentConfigShowNpc, nullptr);
    EXPECT_NE(GlobalInfo::scaleValueNpc, nullptr);
}

TEST_F(OpponentChoiceTest, TheFirstRunBigBossIsAGentlerCopyOfTheMurkTitan) {
    const auto& table = *ConfigDataManager::configBigBossInfo;
    // Copied by value before the call, so that a change to the table's record would show in the
    // comparison below.
    const ConfigBigBossInfoRecord original = *table.GetByName("Murk Titan");
    GlobalInfo::canShowBigBoss = false;
    hub->CheckFightWithBigBossFirstMatch();
    ASSERT_TRUE(GlobalInfo::canShowBigBoss);
    ASSERT_NE(GlobalInfo::currentBigBoss, nullptr);
    const ConfigBigBossInfoRecord& boss = *GlobalInfo::currentBigBoss;
    EXPECT_EQ(boss.nameBigBoss, "Murk Titan");
    EXPECT_EQ(boss.nameLinkBigBossPrefab, original.nameLinkBigBossPrefab);
    EXPECT_EQ(boss.hp, 500);
    EXPECT_EQ(boss.rewardAmount, 100);
    // The damage values come from the first record of the table, while the name, prefab and title
    // stay those of the named boss.
    EXPECT_EQ(boss.dmgNormal, table.records[0].dmgNormal);
    EXPECT_EQ(boss.dmgHard, table.records[0].dmgHard);
    EXPECT_EQ(boss.titlePopup, original.titlePopup);
    // The table keeps its own record.
    EXPECT_EQ(table.GetByName("Murk Titan")->hp, original.hp);
    EXPECT_NE(GlobalInfo::currentBigBoss.get(), table.GetByName("Murk Titan"));
}

TEST_F(OpponentChoiceTest, TheFirstRunBigBossIsNotSetUpOnceTheBattleTutorialBegan) {
    GlobalInfo::canShowBigBoss = false;
    GlobalInfo::currentBigBoss.reset();
    // Step 1 of the battle tutorial is enough to stop the setup, so both globals stay as cleared
    // above.
    data->SetStepTutorialBattle(1);
    hub->CheckFightWithBigBossFirstMatch();
    EXPECT_FALSE(GlobalInfo::canShowBigBoss);
    EXPECT_EQ(GlobalInfo::currentBigBoss, nullptr);
}

TEST_F(OpponentChoiceTest, TheVsPlatesNameBothHeroesAndMarkABossLevel) {
    Played(2);
    // The passes after the first are retries with the same opponent. The boss effect still has to
    // follow the level's kind on each pass, so None last checks that it is switched off again.
    for (eBossType kind : {eBossType::Boss, eBossType::Warning, eBossType::None}) {
        Level(2, kind, 3);
        hub->OnFight();
        hub->UpdateHeroStats();
        const ConfigCharacter* player = ConfigDataManager::configCharacters->GetCharacterById(
            Part(data->CurrentCharacter()->PartId(ePartType::Body)).characterId);
        const ConfigCharacter* enemy =
            ConfigDataManager::configCharacters->GetCharacterById(Part(Enemy()[0]).characterId);
        EXPECT_EQ(hub->playerInfoUI->i2FighterName->term, player->characterName);
        EXPECT_EQ(hub->enemyInfoUI->i2FighterName->term, enemy->characterName);
        EXPECT_EQ(hub->enemyInfoUI->effectBoss->ActiveSelf(), kind == eBossType::Boss) << static_cast<int>(kind);
        // The plate's width is fitted to the name's text plus a fixed margin, so it has to be set
        // after the name.
        EXPECT_EQ(hub->playerInfoUI->rectTransform->sizeDelta.x,
                  hub->playerInfoUI->textFighterName->PreferredWidth() + PanelInfo_Hero::NameMargin);
    }
}

TEST(MapDrawTest, ANormalBattleNeverGetsTheLastMapAndTheBossTakesMapFour) {
    engine::Engine engine;
    // A fixed seed makes the counts repeat from run to run.
    engine::Random::Global().Seed(7);
    int counts[4] = {0, 0, 0, 0};
    for (int i = 0; i < 3000; ++i) ++counts[EditHeroMenu::DrawMapId(false, 3)];
    // Draws 0 and 1 both give map 1.
    EXPECT_EQ(counts[0], 0);
    EXPECT_EQ(counts[3], 0);
    // Three equally likely draws, two of which give map 1, make about 2000 of 3000 for map 1 and
    // 1000 for map 2. The standard deviation is near 26, so a margin of 150 leaves ample room.
    EXPECT_NEAR(counts[1], 2000, 150);
    EXPECT_NEAR(counts[2], 1000, 150);
    EXPECT_EQ(EditHeroMenu::DrawMapId(false, 1), 1);
    EXPECT_EQ(EditHeroMenu::DrawMapId(true, 4), 4);
    // With three maps the boss gets map 3, the one a normal battle does not reach.
    EXPECT_EQ(EditHeroMenu::DrawMapId(true, 3), 3);
}

} // namespace
