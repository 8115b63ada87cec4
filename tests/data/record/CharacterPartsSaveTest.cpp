/*
 * Pins down the arithmetic that turns a build of six part ids into its energy, health and damage
 * figures, and the rules for which hero the build counts as. A build holds ids, and the figures
 * come from the static part table, so the tests write values into that table and then ask a build
 * for a stat. Part ids run six to a hero: id / 6 is the hero and id % 6 the slot, so 20 is slot 2
 * of hero 3. The fixture installs fresh tables before each test and resets them and the battle
 * flag afterwards, because tests change both.
 */
#include <gtest/gtest.h>

#include <set>

#include "RecordTestTables.h"
#include "boot/GameManager.h"
#include "data/record/CharacterPartsSave.h"
#include "engine/core/Engine.h"

namespace {

class BuildStats : public testing::Test {
protected:
    void SetUp() override { recordtest::InstallTables(); }
    void TearDown() override {
        ConfigDataManager::ResetForTests();
        GameManager::ResetForTests();
    }
    // Sets six parts' values; ids 60-65 belong to hero 10.
    void SetSix(float ConfigPart::*field, std::array<float, 6> values) {
        // Writes into the shared table itself, so builds made before or after this call see the
        // new values.
        for (int i = 0; i < 6; ++i) ConfigDataManager::configCharacters->parts[60 + i].*field = values[i];
    }
    CharacterPartsSave Hero10(bool fullSet) { return CharacterPartsSave(std::array{60, 61, 62, 63, 64, 65}, false, fullSet); }
};

TEST_F(BuildStats, DefaultBuildHoldsPartZeroEverywhere) {
    CharacterPartsSave build;
    EXPECT_EQ(build.partsId, (std::array<int, 6>{}));
    EXPECT_FALSE(build.isWeaponPart);
    EXPECT_FALSE(build.isFullPartChar());
    CharacterPartsSave shortList(std::array{7, 8}, true, false);
    EXPECT_EQ(shortList.partsId, (std::array{7, 8, 0, 0, 0, 0}));
}

// Each stat at the values where its rule shows: the bonus, the full-set factor, the rounding of energy.
struct StatCase {
    // The two expected results are for the same six values, without and with the full-set flag.
    const char* name;
    float ConfigPart::*field;
    std::array<float, 6> values;
    float (CharacterPartsSave::*stat)() const;
    float plain;
    float fullSet;
};

// Energy 62.5 gives 62 and, with the full set, 78.125 gives 78; 61.5 also gives 62, because halves
// go to the even number. Six hp values of 100 sum to 600 and come out as 660, then 825 with the
// set. The maximum figures are seven times the bare sum, 4200 here, with neither increase. The
// all-zero row shows that the hp bonus is a share of the sum and not a flat amount.
TEST_F(BuildStats, EdgeValues) {
    const StatCase cases[] = {
        {"GetMp of 62.5 rounds to even", &ConfigPart::energy, {10, 10, 10, 10, 10, 12.5f}, &CharacterPartsSave::GetMp, 62, 78},
        {"GetMp of 61.5 rounds up to even", &ConfigPart::energy, {10, 10, 10, 10, 10, 11.5f}, &CharacterPartsSave::GetMp, 62, 77},
        {"GetMaxMp is seven times, rounded", &ConfigPart::energy, {10, 10, 10, 10, 10, 12.5f}, &CharacterPartsSave::GetMaxMp, 438, 438},
        {"GetHp adds the bonus, full set x1.25", &ConfigPart::hp, {100, 100, 100, 100, 100, 100}, &CharacterPartsSave::GetHp, 660, 825},
        {"GetMaxHp has no full-set bonus", &ConfigPart::hp, {100, 100, 100, 100, 100, 100}, &CharacterPartsSave::GetMaxHp, 4200, 4200},
        {"GetDmg adds the bonus, full set x1.25", &ConfigPart::dmg, {10, 10, 10, 10, 10, 10}, &CharacterPartsSave::GetDmg, 72, 90},
        {"GetMaxDmg has no full-set bonus", &ConfigPart::dmg, {10, 10, 10, 10, 10, 10}, &CharacterPartsSave::GetMaxDmg, 420, 420},
        {"all zero", &ConfigPart::hp, {0, 0, 0, 0, 0, 0}, &CharacterPartsSave::GetHp, 0, 0},
    };
    for (const auto& c : cases) {
        SetSix(c.field, c.values);
        EXPECT_FLOAT_EQ((Hero10(false).*c.stat)(), c.plain) << c.name;
        EXPECT_FLOAT_EQ((Hero10(true).*c.stat)(), c.fullSet) << c.name;
    }
}

// Compares exactly, without the tolerance of EXPECT_FLOAT_EQ, so it also fixes the order of the
// float operations: multiplying by 1.25f in one step may round differently.
TEST_F(BuildStats, FullSetIsExactlyAQuarterMore) {
    SetSix(&ConfigPart::hp, {101.3f, 99.7f, 123.45f, 87.1f, 66.6f, 140.2f});
    const float plain = Hero10(false).GetHp();
    EXPECT_EQ(Hero10(true).GetHp(), plain + plain * 0.25f);
}

TEST_F(BuildStats, ShownDamageRaisesPartDamageTwiceAndPowerOnce) {
    SetSix(&ConfigPart::dmg, {10, 10, 10, 10, 10, 10});
    auto fighters = std::make_shared<ConfigFighter>();
    ConfigFighterRecord fighter;
    fighter.mappingId = 1010;
    // The text before the comma is the key under which the hero's power table is looked up below.
    fighter.levelData = "Hero10Key,unused";
    fighters->records.push_back(fighter);
    ConfigDataManager::configFighter = fighters;
    auto power = std::make_shared<CharacterPower>();
    // Ids 0, 1, 2 and 49 carry 1000 each so that counting one by mistake would stand out; the sum
    // that matters is 30 + 8 + 2 = 40.
    for (auto [id, dame] : {std::pair{0, 1000}, {1, 1000}, {2, 1000}, {49, 1000}, {10, 30}, {50, 8}, {-7, 2}}) {
        HitPowerConfigRecord r;
        r.id = static_cast<HitDataIndexName>(id);
        r.dame = dame;
        power->records.push_back(r);
    }
    GameLoadData::allCharacterPower["Hero10Key"] = power;

    EXPECT_FLOAT_EQ(Hero10(false).GetDmgUI(), 72.0f + 40.0f);
    // Part damage gets the set factor inside and outside the bracket, power just outside: 1.25 *
    // (90 + 40) = 162.5.
    EXPECT_FLOAT_EQ(Hero10(true).GetDmgUI(), 1.25f * (1.25f * 72.0f + 40.0f));

    GameLoadData::allCharacterPower.erase("Hero10Key");
    EXPECT_THROW(Hero10(false).GetDmgUI(), std::out_of_range);
}

// With the weapon flag on and no battle running, the hero is taken from the right hand, 20 / 6 =
// 3. In battle, or with the flag off, it is taken from the body, 60 / 6 = 10.
TEST_F(BuildStats, WeaponBuildIsNamedByItsRightHandOutsideBattle) {
    // Body of hero 10, hands of hero 3 (weapon parts).
    CharacterPartsSave build(std::array{60, 61, 20, 21, 64, 65}, true, false);
    EXPECT_EQ(build.indexPart(), 20);
    EXPECT_EQ(build.characterId(), 3);
    EXPECT_EQ(build.characterMappingId(), 1003);
    GameManager::isInBattle = true;
    EXPECT_EQ(build.indexPart(), 60);
    EXPECT_EQ(build.characterId(), 10);
    build.isWeaponPart = false;
    GameManager::isInBattle = false;
    EXPECT_EQ(build.characterId(), 10);
}

TEST_F(BuildStats, ContainsAnIdHeldInTwoSlots) {
    CharacterPartsSave build(std::array{60, 61, 62, 62, 64, 65}, false, false);
    EXPECT_TRUE(build.IsContainPartId(62));
    EXPECT_TRUE(build.IsContainPartId(65));
    EXPECT_FALSE(build.IsContainPartId(63));
}

TEST_F(BuildStats, IdsOutsideTheTableAndMissingHeroesFail) {
    CharacterPartsSave outside(std::array{60, 61, 62, 63, 64, 999}, false, false);
    EXPECT_THROW(outside.GetHp(), std::out_of_range);
    EXPECT_THROW(outside.GetMp(), std::out_of_range);
    // Parts 174 to 179 stay in the table, so the part lookup works and it is the hero lookup that
    // throws.
    ConfigDataManager::configCharacters->characters.pop_back(); // hero 29
    CharacterPartsSave orphan(std::array{174, 175, 176, 177, 178, 179}, false, false);
    EXPECT_THROW(orphan.characterMappingId(), std::out_of_range);
    ConfigDataManager::ResetForTests();
    EXPECT_THROW(Hero10(false).GetHp(), std::logic_error);
}

TEST_F(BuildStats, RandomPartTakesOnlyCommonPartsOfTheSlot) {
    engine::Engine engine;
    std::set<int> seen;
    CharacterPartsSave build(std::array{60, 61, 62, 63, 64, 65}, false, false);
    // Two hundred draws over five candidates make it very unlikely that an evenly drawn one is
    // never seen.
    for (int i = 0; i < 200; ++i) {
        build.RandomPart(ePartType::R_Hand);
        const ConfigPart& p = ConfigDataManager::configCharacters->GetPartById(build.PartId(ePartType::R_Hand));
        EXPECT_EQ(p.rarity, eRarity::Common);
        EXPECT_EQ(p.partType, ePartType::R_Hand);
        EXPECT_EQ(build.isWeaponPart, p.isWeaponPart);
        seen.insert(p.partId);
    }
    EXPECT_EQ(seen, (std::set<int>{2, 8, 14, 20, 26})) << "every Common right hand can be drawn";
    EXPECT_EQ(build.PartId(ePartType::Body), 60);

    // With no Common head left there is nothing to draw from, and the call throws instead of
    // keeping the old part.
    for (auto& p : ConfigDataManager::configCharacters->parts)
        if (p.partType == ePartType::Head) p.rarity = eRarity::Rare;
    EXPECT_THROW(build.RandomPart(ePartType::Head), std::out_of_range);
}

} // namespace
