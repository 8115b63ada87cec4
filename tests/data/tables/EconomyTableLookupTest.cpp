/*
 * Runs the lookups of the coin, battle-pass, part-pose and offer tables on rows built in memory,
 * plus two offer assets loaded by path. Most checks compare addresses, so a lookup must return a
 * pointer into the table's own vector and not merely an equal row. The offer tests follow a raw
 * sheet row through Init, which turns its texts into items, prices and percents or throws.
 */
#include <gtest/gtest.h>

#include "data/tables/ConfigBattlePassNew.h"
#include "data/tables/ConfigMoveCoin.h"
#include "data/tables/ConfigOffer.h"
#include "data/tables/ConfigPosAndSizePartUI.h"
#include "data/tables/TableAssets.h"

namespace {

TEST(MoveCoinTable, LastRecordNotAboveTheAmountElseTheFirst) {
    // An empty table has no first record to fall back on, so the lookup gives null.
    ConfigMoveCoin t;
    EXPECT_EQ(t.GetForAmount(10), nullptr);
    for (int32_t target : {10, 50, 200}) {
        ConfigMoveCoinRecord r;
        r.targetAmount = target;
        t.records.push_back(r);
    }
    struct Case {
        int32_t amount;
        size_t index;
    } cases[] = {{0, 0}, {10, 0}, {49, 0}, {50, 1}, {199, 1}, {200, 2}, {100000, 2}};
    // For 49 the record at 50 is still too high, so index 0 wins, while 50 itself already reaches
    // index 1. An amount of 0 lies below the lowest target and still gets the first record.
    for (const auto& c : cases) EXPECT_EQ(t.GetForAmount(c.amount), &t.records[c.index]) << c.amount;
}

TEST(BattlePassTable, SeasonColumnsAndLimitTime) {
    ConfigBattlePassNew t;
    for (int32_t id : {0, 0, 1, 1, 1}) {
        ConfigBattlePassNewRecord r;
        r.id = id;
        t.records.push_back(r);
    }
    auto season = t.GetSeason(1);
    ASSERT_EQ(season.size(), 3u);
    // Two rows of id 0 come first, so season 1 starts at index 2.
    EXPECT_EQ(season[0], &t.records[2]);
    // Columns of a season are found as a run of equal ids by the table base, too.
    auto run = t.GetRecords(1);
    ASSERT_TRUE(run.has_value());
    EXPECT_EQ(run->size(), 3u);
    struct Case {
        const char* text;
        std::optional<int64_t> hours;
    } cases[] = {{"7:0", 168}, {"1:12", 36}, {"0:5", 5}, {"7", std::nullopt}, {"a:b", std::nullopt}, {"1:2:3", std::nullopt}};
    // The text is days, a colon, then hours: "1:12" is 1 * 24 + 12 = 36. Anything but two numbers
    // gives no value instead of a partial one.
    for (const auto& c : cases) {
        ConfigBattlePassNewRecord r;
        r.limitTime = c.text;
        EXPECT_EQ(r.LimitHours(), c.hours) << c.text;
    }
}

TEST(PartPoseTable, SpecialPartThenTypeWithFlags) {
    ConfigPosAndSizePartUI t;
    ConfigPosAndSizePartUIRecord plain, menu, weapon;
    plain.partType = menu.partType = ePartType::R_Hand;
    weapon.partType = ePartType::R_Hand;
    menu.inMainMenu = true;
    weapon.isWeapont = true;
    // The assignment copies the rows, so the flags have to be set before it, and the results are
    // compared with t.records instead of the locals.
    t.records = {plain, menu, weapon};
    ConfigPosAndSizePartUIRecord special;
    special.partId = 98;
    t.specialParts = {special};
    EXPECT_EQ(t.GetSpecialPart(98), &t.specialParts[0]);
    EXPECT_EQ(t.GetSpecialPart(3), nullptr);
    EXPECT_EQ(t.GetPose(ePartType::R_Hand, false, true, false, false), &t.records[1]);
    EXPECT_EQ(t.GetPose(ePartType::R_Hand, true, false, false, false), &t.records[2]);
    EXPECT_EQ(t.GetPose(ePartType::Head, false, false, false, false), nullptr);
}

// The two offer assets load as separate tables of the same type; each keeps its own rows.
TEST(OfferTables, TwoAssetsOfOneTypeLoadIndependently) {
    auto level = TableAssets::Load<ConfigOffer>("DataTable/ConfigOffer");
    auto main = TableAssets::Load<ConfigOffer>("DataTable/ConfigOfferMain");
    ASSERT_NE(level, nullptr);
    ASSERT_NE(main, nullptr);
    ASSERT_FALSE(level->records.empty());
    ASSERT_FALSE(main->records.empty());
    // A copy taken before the edit; a reference would change along with the row and hide shared
    // storage.
    const std::string before = main->records[0].level;
    level->records[0].level = "changed";
    EXPECT_EQ(main->records[0].level, before);
    EXPECT_NE(level->gridId, main->gridId);
}

TEST(OfferRecords, InitParsesItemsPricesAndPercents) {
    ConfigOfferRecord row;
    row.Level = "12";
    row.PopupType = PopupType::REWARD_1;
    row.Item1 = "Part-12;Coin-500";
    row.Item3 = "Char-3";
    row.PriceGlobal = "Ads-4";
    row.PriceCN = "USD-2";
    row.Percent = "60-40";
    row.Duration = "1.12:00:00";
    row.scale = 0.8f;
    LevelOfferInfo offer;
    offer.Init(row);
    EXPECT_EQ(offer.level, "12");
    // Item2 is empty and takes no slot, so items[1] comes from Item3.
    ASSERT_EQ(offer.items.size(), 2u);
    EXPECT_EQ(offer.items[1].rewards[0].rewardType, OfferRewardType::Char);
    EXPECT_EQ(offer.items[1].rewards[0].intValue(), 3);
    EXPECT_EQ(offer.price, "4");
    EXPECT_EQ(offer.priceChina, ""); // no ads in that price
    EXPECT_EQ(offer.percents, (std::vector<int32_t>{60, 40}));
    EXPECT_EQ(offer.duration, "1.12:00:00");
    OfferRewardInfoItem booster{OfferRewardType::Booster, "HP", 0};
    EXPECT_EQ(booster.intValue(), 0); // a name is no number

    row.Percent = "60-x";
    EXPECT_THROW(offer.Init(row), std::invalid_argument);
    // Clearing the bad percent leaves the unknown reward kind "Gem" as the only cause of the next
    // throw.
    row.Percent = "";
    row.Item2 = "Gem-1";
    EXPECT_THROW(offer.Init(row), std::invalid_argument);
}

} // namespace
