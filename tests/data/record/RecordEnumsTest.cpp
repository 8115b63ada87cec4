/*
 * Checks the small types that the player record stores: parsing and naming of unlock reasons,
 * accepted enum ranges, and the JSON form of the records and the ordered map. The expected texts
 * spell out key names, key order and enum numbers, so renaming a field or renumbering a value
 * fails here.
 */
#include <gtest/gtest.h>

#include "data/record/OrderedMap.h"
#include "data/record/PartStoryInfo.h"
#include "data/record/PartUnlockSave.h"
#include "data/record/RecordEnums.h"
#include "data/record/RewardData.h"
#include "engine/data/Json.h"

namespace {

struct ReasonCase {
    const char* text;
    eUnlockType expected;
};

TEST(UnlockReason, OnlyTheFourExactNamesMatch) {
    // Case and trailing blanks matter. "IAP" is a real enum value with a name of its own, yet
    // parsing it gives None, so naming and parsing are not inverses.
    const ReasonCase cases[] = {
        {"Free", eUnlockType::Free},       {"Ads", eUnlockType::Ads},
        {"Coin", eUnlockType::Coin},       {"BattlePass", eUnlockType::BattlePass},
        {"ADS", eUnlockType::None},        {"coin", eUnlockType::None},
        {"IAP", eUnlockType::None},        {"Daily Reward", eUnlockType::None},
        {"Reward Fight Gift", eUnlockType::None}, {"", eUnlockType::None},
        {"Free ", eUnlockType::None},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseUnlockReason(c.text), c.expected) << '"' << c.text << '"';
}

TEST(UnlockReason, NamesForAnalytics) {
    EXPECT_EQ(UnlockTypeName(eUnlockType::Ads), "Ads");
    EXPECT_EQ(UnlockTypeName(eUnlockType::IAP), "IAP");
    EXPECT_EQ(UnlockTypeName(eUnlockType::None), "None");
    EXPECT_EQ(UnlockTypeName(static_cast<eUnlockType>(42)), "None");
}

TEST(EnumRanges, StoredValuesOutsideTheEnumsAreRejected) {
    // Both bounds are inclusive. Each row tests the two ends and the values just outside, for
    // example 4 and 5 for the game mode.
    struct Case {
        bool (*check)(int);
        int lowOk, highOk;
    } cases[] = {
        {IsValidGameMode, 0, 4},   {IsValidGameDifficult, 0, 2}, {IsValidRewardType, -1, 10},
        {IsValidUnlockType, -1, 7}, {IsValidPartSlot, 0, 5},      {IsValidRarity, -1, 4},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.check(c.lowOk));
        EXPECT_TRUE(c.check(c.highOk));
        EXPECT_FALSE(c.check(c.lowOk - 1));
        EXPECT_FALSE(c.check(c.highOk + 1));
    }
}

TEST(SmallRecords, JsonTextAndRoundTrip) {
    RewardData reward(RewardType::PART, 12);
    EXPECT_EQ(engine::ToJsonText(reward), R"({"_Type":8,"_Amount":12})");
    reward.SetOriginAmount(7);
    EXPECT_EQ(reward.CurrentAmount(), 7);

    PartUnlockSave unlock;
    // The text omits one field; it keeps its default of 0.
    ASSERT_TRUE(engine::FromJsonText(R"({"partId":4,"unlocked":true})", unlock));
    EXPECT_EQ(unlock, (PartUnlockSave{4, 0, true}));

    PartStoryInfo info(9, 3);
    EXPECT_EQ(engine::ToJsonText(info), R"({"partId":9,"storyLevel":3})");
}

TEST(OrderedMapJson, KeepsInsertionOrderAndLaterDuplicateWins) {
    OrderedMap<std::string, int> map;
    map["weaponpack"] = 2;
    map["commonpack"] = 1;
    // A missing key starts at 0, so adding 3 stores 3.
    map["starterpack"] += 3;
    EXPECT_EQ(engine::ToJsonText(map), R"({"_keys":["weaponpack","commonpack","starterpack"],"_values":[2,1,3]})");

    OrderedMap<std::string, int> back;
    // The repeated "b" keeps its first position but takes the later value 5, leaving two entries.
    ASSERT_TRUE(engine::FromJsonText(R"({"_keys":["b","a","b"],"_values":[1,2,5]})", back));
    ASSERT_EQ(back.Size(), 2u);
    EXPECT_EQ(back.begin()->first, "b");
    EXPECT_EQ(back.GetOr("b", 0), 5);

    std::string error;
    EXPECT_FALSE(engine::FromJsonText(R"({"_keys":["a"],"_values":[]})", back, &error));
    EXPECT_NE(error.find("differ in length"), std::string::npos);
}

} // namespace
