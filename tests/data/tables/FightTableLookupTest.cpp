/*
 * Checks how the fight tables pick records: characters and parts, hit power, fighters, AI levels,
 * bosses, sounds and NPC scaling. Small tables are filled by hand and the returned pointers are
 * compared with the addresses of the expected rows, which also fixes which of several matches
 * wins. The AI draw uses a seeded random source, so its counts repeat from run to run. The last
 * test loads the real character asset and lets the player record decide which parts are still
 * locked, using shared static tables that it resets before and after.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <map>

#include "data/tables/CharacterPower.h"
#include "data/tables/ConfigAI.h"
#include "data/tables/ConfigBigBossAI.h"
#include "data/tables/ConfigBigBossInfo.h"
#include "data/tables/ConfigCharacters.h"
#include "data/tables/ConfigFighter.h"
#include "data/tables/ConfigSoundCharacter.h"
#include "data/tables/ConfigUpLevelNpc.h"
#include "engine/core/Random.h"
#include "support/CaseNames.h"

namespace {

using kftest::operator<<; // cases print as their names

// Builds a part with just the fields these lookups read. Both bonuses default to 0, which makes a
// part without a bonus unless a test asks for one.
ConfigPart Part(int32_t id, int32_t hero, ePartType type, eUnlockType unlock, int32_t price, float bonusHp = 0, float bonusDmg = 0) {
    ConfigPart p;
    p.partId = id;
    p.characterId = hero;
    p.partType = type;
    p.unlockType = unlock;
    p.unlockPrice = price;
    p.bonusPercentHp = bonusHp;
    p.bonusPercentDmg = bonusDmg;
    return p;
}

TEST(ConfigCharactersLookup, PartsAndHeroesById) {
    ConfigCharacters t;
    t.characters = {{"A", "Alpha", 0, "", 0, {}}, {"B", "Beta", 1, "", 1, {}}, {"B2", "Beta again", 1, "", 7, {}}};
    // i % 2 gives the heroes 0, 1, 0, 1, so hero 1 owns the parts at 1 and 3.
    for (int32_t i = 0; i < 4; ++i) t.parts.push_back(Part(i, i % 2, ePartType::Body, eUnlockType::Free, 0));
    EXPECT_EQ(&t.GetPartById(2), &t.parts[2]);
    // An unknown part id throws, above the range as well as below it, while an unknown hero id
    // further down gives null. Callers have to handle the two differently.
    EXPECT_THROW(t.GetPartById(4), std::out_of_range);
    EXPECT_THROW(t.GetPartById(-1), std::out_of_range);
    ASSERT_NE(t.GetCharacterById(1), nullptr);
    EXPECT_EQ(t.GetCharacterById(1)->mappingName, "B"); // the first match
    EXPECT_EQ(t.GetCharacterById(5), nullptr);
    auto ofBeta = t.GetPartsByCharacterId(1);
    ASSERT_EQ(ofBeta.size(), 2u);
    EXPECT_EQ(ofBeta[0], &t.parts[1]);
    EXPECT_EQ(ofBeta[1], &t.parts[3]);
}

struct ProgressCase {
    const char* name;
    std::vector<int32_t> prices; // battle-pass part prices, in table order
    int32_t progress;
    int expectedIndex; // -1: none
};

class PartByStoryProgress : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(PartByStoryProgress, NearestPriceAtOrAboveTheProgress) {
    const auto& c = GetParam();
    ConfigCharacters t;
    // Price 6 is nearer to a progress of 5 than a battle-pass price of 7, so this part would win
    // if the unlock type were ignored. It also takes index 0, which is why expected indexes are
    // shifted by one below.
    t.parts.push_back(Part(0, 0, ePartType::Head, eUnlockType::Coin, 6)); // not a battle-pass part
    for (size_t i = 0; i < c.prices.size(); ++i)
        t.parts.push_back(Part(int32_t(i + 1), 0, ePartType::Head, eUnlockType::BattlePass, c.prices[i]));
    const ConfigPart* got = t.GetPartByStoryProgress(c.progress);
    if (c.expectedIndex < 0) {
        EXPECT_EQ(got, nullptr) << c.name;
    } else {
        EXPECT_EQ(got, &t.parts[size_t(c.expectedIndex) + 1]) << c.name;
    }
}

// With prices 4, 7, 7 and progress 5, the 4 is too low and both 7s are 2 away, so the earlier one
// wins. The distance limit is exclusive: 1005 - 5 = 1000 is refused, 1004 - 5 = 999 is accepted.
INSTANTIATE_TEST_SUITE_P(Cases, PartByStoryProgress,
                         ::testing::Values(ProgressCase{"the first of equal prices", {4, 7, 7}, 5, 1},
                                           ProgressCase{"a price equal to the progress", {4, 5, 9}, 5, 1},
                                           ProgressCase{"only prices below the progress", {1, 2, 4}, 5, -1},
                                           ProgressCase{"differences of 1000 or more do not count", {1005, 2000}, 5, -1},
                                           ProgressCase{"just within 1000", {1004}, 5, 0}),
    kftest::CaseName());

TEST(ConfigCharactersLookup, PartsToBuyAreLockedBonusPartsForAdsOrCoinsInTableOrder) {
    ConfigCharacters t;
    const eUnlockType kinds[] = {eUnlockType::Free, eUnlockType::Ads, eUnlockType::Coin, eUnlockType::BattlePass,
                                 eUnlockType::DailyReward, eUnlockType::DailyMisson, eUnlockType::Story, eUnlockType::IAP};
    int32_t id = 0;
    // Ids follow the order of kinds, so Ads is part 1 and Coin is part 2. The three parts added
    // after the loop get the ids 8, 9 and 10.
    for (eUnlockType k : kinds) t.parts.push_back(Part(id++, 0, ePartType::Body, k, 5, 0.1f, 0));
    t.parts.push_back(Part(id++, 0, ePartType::Head, eUnlockType::Coin, 5, 0, 0.2f)); // damage bonus only
    t.parts.push_back(Part(id++, 0, ePartType::Head, eUnlockType::Ads, 5, 0, 0));     // no bonus
    t.parts.push_back(Part(id++, 0, ePartType::Head, eUnlockType::Ads, 5, 0.3f, 0));  // owned, below
    std::vector<int32_t> asked;
    // Returning true means the part is still locked, so part 10 counts as owned. The ids are noted
    // to show which parts were asked about, including those that another condition rules out.
    auto locked = [&](const ConfigPart& p) {
        asked.push_back(p.partId);
        return p.partId != 10;
    };
    auto list = t.GetListPartsToBuy(locked);
    std::vector<int32_t> ids;
    for (auto* p : list) ids.push_back(p->partId);
    // Parts 1 and 2 have a health bonus and part 8 only a damage bonus, so either one is enough.
    // Part 9 drops out for having none, part 10 for being owned.
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 8}));
    EXPECT_EQ(asked.size(), t.parts.size()); // every part's unlock state is asked for first
}

TEST(CharacterPowerTable, SkillAndUltimateDamageLeavesTheWaitHitOut) {
    CharacterPower p;
    p.records = {{HitDataIndexName::SKILL_MOVE, 5}, {HitDataIndexName::ULTI_MOVE_WAIT, 7}, {HitDataIndexName::ULTI_MOVE_SMALL, 3},
                 {HitDataIndexName::ULTI_MOVE_BIG, 4}, {HitDataIndexName::ATK_COMBO_NORMAL, 9}};
    // 5 + 3 + 4 = 12; the wait hit of 7 and the normal combo hit of 9 are not added.
    EXPECT_EQ(p.TotalDamageSKillAndUltimate(), 12);
    // The fighter's hit-power lookup goes through the table base with the hit kind.
    ASSERT_NE(p.GetRecord(HitDataIndexName::ULTI_MOVE_WAIT), nullptr);
    EXPECT_EQ(p.GetRecord(HitDataIndexName::ULTI_MOVE_WAIT)->dame, 7);
    EXPECT_EQ(p.GetRecord(HitDataIndexName::ATK_COMBO_FINAL), nullptr);
}

TEST(ConfigFighterRecords, LevelDataSplitsAtCommasKeyFirst) {
    ConfigFighterRecord r{"Corvin,light,v1", 3};
    EXPECT_EQ(r.GetLevelData(), (std::vector<std::string>{"Corvin", "light", "v1"}));
    EXPECT_EQ(r.CharacterKey(), "Corvin");
    ConfigFighter t;
    t.records = {{"A", 1}, {"B", 2}, {"C", 2}};
    EXPECT_EQ(t.GetByMappingId(2)->levelData, "B");
    EXPECT_EQ(t.GetByMappingId(9), nullptr);
    // B and C share the mapping id 2, and the base lookup also returns the first of them.
    EXPECT_EQ(t.GetRecord(2), &t.records[1]);
}

TEST(ConfigAITable, LevelByIdAndDifficultyDrawWeighsTheFirstDouble) {
    ConfigAI t;
    for (int32_t i = 0; i < 9; ++i) {
        ConfigAIRecord r;
        r.id = i;
        // i / 3 puts three consecutive records into each difficulty, so the HARD ones sit at 6, 7
        // and 8. That is why the draw below is compared with 6 + index: the index counts within
        // the difficulty, not within the table.
        r.diffcult = i / 3;
        t.records.push_back(r);
    }
    EXPECT_EQ(t.GetAiLevel(4), &t.records[4]);
    EXPECT_EQ(t.GetAiLevel(12), nullptr);

    engine::Random random(7);
    std::map<int32_t, int> counts;
    const int draws = 4000;
    for (int i = 0; i < draws; ++i) {
        // A start value no draw can give, so an index the call failed to write would be noticed.
        int32_t index = -9;
        const ConfigAIRecord* r = t.GetAiDiffcult(GameDifficult::HARD, index, random);
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(r, &t.records[size_t(6 + index)]);
        ++counts[index];
    }
    // 1/2, 1/4, 1/4 (seeded, so the counts are fixed; the bounds only document the shape).
    EXPECT_NEAR(counts[0] / double(draws), 0.5, 0.05);
    EXPECT_NEAR(counts[1] / double(draws), 0.25, 0.05);
    EXPECT_NEAR(counts[2] / double(draws), 0.25, 0.05);

    // With one matching record the extra weight of the first has nothing to compete with, so each
    // draw must give index 0.
    ConfigAI small;
    small.records = {t.records[0]};
    for (int i = 0; i < 50; ++i) {
        int32_t index = -9;
        EXPECT_EQ(small.GetAiDiffcult(GameDifficult::EASY, index, random), &small.records[0]);
        EXPECT_EQ(index, 0);
    }
    // Starts at a plausible index to prove that a draw without candidates overwrites it with -1.
    int32_t none = 5;
    EXPECT_EQ(small.GetAiDiffcult(GameDifficult::HARD, none, random), nullptr);
    EXPECT_EQ(none, -1);
}

TEST(BigBossTables, LookupsByDifficultyNameAndSprite) {
    ConfigBigBossAI ai;
    ai.records = {{0, GameDifficult::MEDIUM, {}, 1, 2}, {1, GameDifficult::HARD, {}, 0.5f, 1}, {2, GameDifficult::MEDIUM, {}, 3, 4}};
    // Two rows are MEDIUM; the earlier one is returned.
    EXPECT_EQ(ai.GetAiLevel(GameDifficult::MEDIUM), &ai.records[0]);
    EXPECT_EQ(ai.GetAiLevel(GameDifficult::EASY), nullptr);

    ConfigBigBossInfo info;
    info.records.emplace_back("Murk Titan", "Boss_MurkTitan", 3000, 28, 45, 500, "MurkTitan_Body", MaterialRef{"Mat"}, "TITLE");
    info.listSpirteBigBossAvatar = {{"Other", {"a"}}, {"Murk Titan", {"b"}}};
    EXPECT_EQ(info.GetByName("Murk Titan")->hp, 3000);
    EXPECT_EQ(info.GetByName("Nobody"), nullptr);
    EXPECT_EQ(ConfigBigBossInfo::FindSprite(info.listSpirteBigBossAvatar, "Murk Titan")->sprite.name, "b");
    // The popup list was left empty, so a name present in the avatar list must not be found
    // through it.
    EXPECT_EQ(ConfigBigBossInfo::FindSprite(info.listSpirteBigBossPopup, "Murk Titan"), nullptr);
}

TEST(SoundTable, FirstRecordAndClipByName) {
    ConfigSoundCharacter s;
    s.listData = {{"run", "sfx_run", 1, 1, true}, {"run", "sfx_run_2", 1, 1, true}};
    s.listSoundClipsData = {{"sfx_run"}, {"sfx_hit"}};
    // Both rows are named "run"; the first in table order is used.
    EXPECT_EQ(s.GetConfigSoundData("run"), &s.listData[0]);
    EXPECT_EQ(s.GetConfigSoundData("walk"), nullptr);
    EXPECT_EQ(s.GetSoundData("sfx_hit"), &s.listSoundClipsData[1]);
    EXPECT_EQ(s.GetSoundData("sfx_none"), nullptr);
}

TEST(UpLevelTable, RecordByRarityAndDifficulty) {
    ConfigUpLevelNpc t;
    t.records = {{eRarity::Common, 1.0f, GameDifficult::EASY}, {eRarity::Epic, 1.3f, GameDifficult::HARD}};
    EXPECT_FLOAT_EQ(t.Get(eRarity::Epic, GameDifficult::HARD)->percentUpNpc, 1.3f);
    // An Epic row exists, but only for HARD. Rarity and difficulty must both match, with no
    // fallback to a near row.
    EXPECT_EQ(t.Get(eRarity::Epic, GameDifficult::EASY), nullptr);
}

} // namespace

#include "data/record/GameData.h"
#include "data/tables/ConfigDataManager.h"
#include "data/tables/TableAssets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

// Without a predicate the player record answers which parts are locked (and gains a record for each part).
TEST(ConfigCharactersLookup, PartsToBuyAskThePlayerRecord) {
    engine::Engine engine;
    // The tables are held in static members, so an earlier test may have left some behind.
    ConfigDataManager::ResetForTests();
    ConfigDataManager::configCharacters = TableAssets::Load<ConfigCharacters>("DataTable/ConfigCharacters");
    ASSERT_NE(ConfigDataManager::configCharacters, nullptr);
    // Borrows the shared table, so the final reset has to stay behind the last use of t.
    const ConfigCharacters& t = *ConfigDataManager::configCharacters;
    EXPECT_THROW(t.GetListPartsToBuy(), std::logic_error); // no record yet

    GameData* data = engine::GameObject::Create("GameData")->AddComponent<GameData>();
    data->SetData("");
    auto all = t.GetListPartsToBuy();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(data->partsUnlock().size(), t.parts.size());
    // Unlocking the first offered part should remove exactly that one, which moves the former
    // second entry to the front. Both lists point into the same table, so their entries can be
    // compared directly.
    data->GetPartUnlockSave(all.front()->partId)->unlocked = true;
    auto after = t.GetListPartsToBuy();
    EXPECT_EQ(after.size(), all.size() - 1);
    EXPECT_EQ(after.front(), all[1]);
    ConfigDataManager::ResetForTests();
}

} // namespace
