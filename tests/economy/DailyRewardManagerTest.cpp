/*
 * Tests the daily reward block: its defaults, its loading and saving, the task, booster and claim
 * lists, and the day change made by CheckReset. A test sets the UTC clock with SetUtc, calls
 * CheckReset or lets the routine started by OnAllDataLoaded do it, and reads the result through
 * Daily(). DayChangeTest replays lists of visits from a table of cases. The claim list must be
 * sized with AddStatusClaimDailyReward before a row can be claimed, because rows outside it are
 * ignored. The last test edits the save file itself to show that one damaged block leaves another
 * intact.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/EconomyTestEnv.h"
#include "engine/core/Time.h"
#include <fstream>
#include <iterator>

#include "framework/save/SaveGameManager.h"
#include "framework/util/Utility.h"
#include "support/CaseNames.h"

namespace economytest {
namespace {

using kftest::operator<<;

class DailyRewardManagerTest : public EconomyTest {
protected:
    DailyRewardManager& Daily() { return *daily; }
    // A daily reward table of `rows` rows of 100 coins (the shipped one has seven).
    static void UseRewardRows(int rows) {
        // Replaces the table that ConfigDataManager holds statically, so it is called before the
        // claim list is sized from DailyRewardCount().
        auto table = std::make_shared<ConfigDailyReward>();
        for (int i = 0; i < rows; ++i)
            table->records.push_back({RewardData(RewardType::COIN, 100), RewardData(), RewardData(), false});
        ConfigDataManager::configDailyReward = table;
    }
};

// ---- the saved block --------------------------------------------------------------------------------------

TEST_F(DailyRewardManagerTest, NewBlockHasTheDefaultsAndOneTaskEntryPerTaskType) {
    const auto& d = Daily().Data();
    // -1 stands for no day seen yet; the first day change brings the played day to 0.
    EXPECT_EQ(d.currentDay, -1);
    EXPECT_EQ(d.currentYear, -1);
    EXPECT_EQ(Daily().PlayedDay(), -1);
    EXPECT_EQ(Daily().dayOfferPack(), -1);
    EXPECT_EQ(d.listFreeBooster, (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(d.statusBoosterCount, (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(d.listClaimTask.size(), 4u);
    EXPECT_EQ(d.ListCounterDailyTask.size(), 4u);
    EXPECT_TRUE(Daily().DataChanged());
    // Pins the names and order of the first saved fields. The cut at 45 characters falls just
    // after the minus sign of indexDay, so its digits are not compared.
    EXPECT_EQ(engine::DumpJson(Daily().GetData()).substr(0, 45), R"({"currentDay":-1,"playedDate":-1,"indexDay":-)");
}

TEST_F(DailyRewardManagerTest, StoredListsKeepTheirEntriesAndShortOnesGrow) {
    // Stored entries keep their places and the lists are filled up to four with false or 0. Fields
    // the text leaves out take their defaults.
    Daily().SetData(R"({"playedDate":3,"listClaimTask":[true],"ListCounterDailyTask":[5],"statusBoosterCount":[1,0,0,2]})");
    EXPECT_EQ(Daily().PlayedDay(), 3);
    EXPECT_EQ(Daily().Data().listClaimTask, (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(Daily().Data().ListCounterDailyTask, (std::vector<int32_t>{5, 0, 0, 0}));
    EXPECT_EQ(Daily().GetBoosterCount(3), 2);

    // A list longer than four is not cut, so index 4 is valid here although it is out of range in
    // a new block.
    Daily().SetData(R"({"listClaimTask":[false,false,false,false,true],"ListCounterDailyTask":[1,2,3,4,5]})");
    EXPECT_EQ(Daily().Data().listClaimTask.size(), 5u);
    EXPECT_TRUE(Daily().GetClaimDailyTask(4));
}

TEST_F(DailyRewardManagerTest, DamagedTextLoadsTheDefaultsWithAnError) {
    engine::LogCapture log;
    // One field of the wrong type discards the whole block: the booster counts are well formed,
    // yet count 3 comes out as 0, not 2.
    Daily().SetData(R"({"playedDate":"three","statusBoosterCount":[1,0,0,2]})");
    EXPECT_EQ(Daily().PlayedDay(), -1);
    EXPECT_EQ(Daily().GetBoosterCount(3), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    Daily().SetData("{not json");
    // The count runs on from the first failure, so 2 means one more error for the text that is not
    // JSON.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    EXPECT_EQ(Daily().Data().listClaimTask.size(), 4u);
}

TEST_F(DailyRewardManagerTest, TaskCountersRaiseTheirEventAndRefuseUnknownTasks) {
    // A new block already counts as changed, so the flag is cleared first to show that counting
    // sets it.
    Daily().SetDataChanged(false);
    int raised = 0;
    DailyRewardManager::EventUpdateUIDailyTask.Add([&] { ++raised; });
    Daily().CounterDailyTask(1);
    Daily().CounterDailyTask(1);
    EXPECT_EQ(Daily().GetCounterDailyTask(1), 2);
    EXPECT_EQ(raised, 2);
    EXPECT_TRUE(Daily().DataChanged());
    Daily().ResetCounterdailyTask(1);
    EXPECT_EQ(Daily().GetCounterDailyTask(1), 0);
    for (int bad : {-1, 4}) {
        EXPECT_THROW(Daily().CounterDailyTask(bad), std::out_of_range) << bad;
        EXPECT_THROW(Daily().GetClaimDailyTask(bad), std::out_of_range) << bad;
    }
    // Still 2: neither the reset of a counter nor the refused task numbers raised the event.
    EXPECT_EQ(raised, 2);
}

TEST_F(DailyRewardManagerTest, ResetsMarkTheBlockOnlyWhenAskedTo) {
    // Gives both lists something to clear. The changed flag is lowered only after these two calls,
    // since they would set it again.
    Daily().ClaimDailyTask(2);
    Daily().CounterDailyTask(2);
    Daily().SetDataChanged(false);
    Daily().ResetAllStatusClaimDailyTask(false);
    Daily().ResetAllCounterDailyTask(false);
    EXPECT_FALSE(Daily().GetClaimDailyTask(2));
    EXPECT_EQ(Daily().GetCounterDailyTask(2), 0);
    // With false the values are cleared but the block is not marked; that is left to the caller.
    EXPECT_FALSE(Daily().DataChanged());
    Daily().ResetAllCounterDailyTask(true);
    EXPECT_TRUE(Daily().DataChanged());
}

TEST_F(DailyRewardManagerTest, BoosterCountsAndFreeFlagsAreSavedAndBattleFlagsAreNot) {
    Daily().RegisterSaveData();
    KFramework::SaveGameManager::I().Load(true, false, true);
    Daily().AddBooster(3, 2);
    // 2 added and 1 used leaves 1, the count expected after the reload.
    Daily().UseBooster(3, 1);
    Daily().UseBooster(0, 1); // nothing owned: stays at 0
    Daily().ChangeFreeAds(false);
    Daily().SetStatusBooster(0);
    EXPECT_TRUE(Daily().GetStatusBooster(0));
    EXPECT_THROW(Daily().AddBooster(4, 1), std::out_of_range);
    ASSERT_TRUE(KFramework::SaveGameManager::I().Save(true, false, true));

    // Everything from here to the load changes memory only. Booster 3 rises to 11 and the free
    // flags turn true, so the checks below pass only if the load really replaces these values.
    Daily().ResetAllStatusBooster();
    EXPECT_FALSE(Daily().GetStatusBooster(0));
    Daily().AddBooster(3, 10);
    Daily().ChangeFreeAds(true);
    KFramework::SaveGameManager::I().Load(true, false, true);
    EXPECT_EQ(Daily().GetBoosterCount(3), 1);
    EXPECT_EQ(Daily().GetBoosterCount(0), 0);
    for (int kind = 0; kind < 4; ++kind) EXPECT_FALSE(Daily().GetFreeBooster(kind)) << kind;
    // The flag was true at the time of the save and cleared before the load, so false here means
    // the load did not bring it back.
    EXPECT_FALSE(Daily().GetStatusBooster(0));
}

TEST_F(DailyRewardManagerTest, RewardClaimFlagsIgnoreRowsOutsideTheList) {
    int raised = 0;
    DailyRewardManager::EventUpdateUIDailyReward.Add([&] { ++raised; });
    // The list is still empty, so row 0 is outside it: nothing is stored and no event is raised.
    Daily().SetStatusClaimDailyReward(0);
    EXPECT_FALSE(Daily().GetStatusClaimDailyReward(0));
    Daily().AddStatusClaimDailyReward(7);
    Daily().AddStatusClaimDailyReward(3); // never shrinks
    EXPECT_EQ(Daily().Data().listStatusClaim.size(), 7u);
    Daily().SetStatusClaimDailyReward(2);
    Daily().SetStatusClaimDailyReward(7);
    Daily().SetStatusClaimDailyReward(-1);
    EXPECT_TRUE(Daily().GetStatusClaimDailyReward(2));
    EXPECT_FALSE(Daily().GetStatusClaimDailyReward(-1));
    EXPECT_FALSE(Daily().GetStatusClaimDailyReward(7));
    // Of the rows 2, 7 and -1 only row 2 lies in the seven-row list, so one claim is counted and
    // one event was raised.
    EXPECT_EQ(Daily().CounterStatusClaimDailyReward(), 1);
    EXPECT_EQ(raised, 1);
}

// ---- the day change ---------------------------------------------------------------------------------------

struct Visit {
    // A UTC date and hour; the test sets the minutes to 0.
    int year, month, day, hour;
    bool claim; // claim today's row and count a task before leaving
};

struct DayCase {
    std::string name;
    std::string savedBlock; // "" for a fresh install
    int rewardRows;         // 0: the shipped table
    std::vector<Visit> visits;
    // The values expected after the last visit. playedDate counts the day changes seen and
    // indexDay follows the days that passed, so they part after an absence.
    int playedDate, indexDay, indexClaim, dayOfferPack;
    bool tasksCleared; // the last visit's day change cleared the task taken on the visit before
};

// The base is already a fixture, so only the parameter interface is added; TestWithParam would
// bring in a second ::testing::Test.
class DayChangeTest : public DailyRewardManagerTest, public ::testing::WithParamInterface<DayCase> {};

TEST_P(DayChangeTest, MovesTheTrackOncePerUtcDate) {
    const DayCase& c = GetParam();
    if (c.rewardRows > 0) UseRewardRows(c.rewardRows);
    if (!c.savedBlock.empty()) Daily().SetData(c.savedBlock);
    // Sizing comes after the table is chosen and the saved block is loaded, as loading replaces
    // the lists. A list that already has enough rows is left as it is.
    Daily().AddStatusClaimDailyReward(DailyRewardManager::DailyRewardCount());
    for (const Visit& v : c.visits) {
        SetUtc(v.year, v.month, v.day, v.hour, 0);
        Daily().CheckReset();
        if (v.claim) {
            // Must follow CheckReset, which may have moved the row that can be claimed today.
            Daily().SetStatusClaimDailyReward(Daily().indexClaimDailyReward());
            Daily().CounterDailyTask(0);
            Daily().ClaimDailyTask(0);
        }
    }
    const auto& d = Daily().Data();
    EXPECT_EQ(d.playedDate, c.playedDate);
    EXPECT_EQ(d.indexDay, c.indexDay);
    EXPECT_EQ(d.indexClaimDailyReward, c.indexClaim);
    EXPECT_EQ(d.dayOfferPack, c.dayOfferPack);
    EXPECT_EQ(d.currentYear, c.visits.back().year);
    EXPECT_EQ(d.currentDay, DateTime(c.visits.back().year, c.visits.back().month, c.visits.back().day).DayOfYear());
    // Cleared means both the claim flag and the counter are back. It is also true when no visit
    // took a task, as in FreshInstall.
    EXPECT_EQ(!Daily().GetClaimDailyTask(0) && Daily().GetCounterDailyTask(0) == 0, c.tasksCleared);
}

// A save from before the year was kept: day 153 of 2024 is 1 June.
const char* kOldBlock = R"({"currentDay":153,"playedDate":5,"indexDay":3,"backupIndexDay":153,
    "listStatusClaim":[true,true,true,false,false,false,false],"indexClaimDailyReward":3,
    "listClaimTask":[true,false,false,false],"ListCounterDailyTask":[2,0,0,0],"dayOfferPack":2})";

// Four days away give one played day but indexDay 4. From 10 January to 28 July 2024 is 200 days,
// yet indexDay stops at 99 although the table has 120 rows. 1 June 2023 and 31 May 2024 are both
// day 152 of their year, so the year must be compared too. A clock set back to an earlier date
// also counts as one change. In OldSaveOnALaterDay row 3 was never claimed, so the claim index
// stays at 3 while the other values advance.
INSTANTIATE_TEST_SUITE_P(
    Days, DayChangeTest,
    ::testing::Values(
        DayCase{"FreshInstall", "", 0, {{2024, 6, 1, 12, false}}, 0, 0, 0, 0, true},
        DayCase{"NextDay", "", 0, {{2024, 6, 1, 12, true}, {2024, 6, 2, 9, false}}, 1, 1, 1, 1, true},
        DayCase{"LaterTheSameDay", "", 0, {{2024, 6, 1, 8, true}, {2024, 6, 1, 22, false}}, 0, 0, 0, 0, false},
        DayCase{"NewYear", "", 0, {{2023, 12, 31, 23, true}, {2024, 1, 1, 0, false}}, 1, 1, 1, 1, true},
        DayCase{"ClockBackADay", "", 0, {{2024, 6, 2, 12, true}, {2024, 6, 1, 12, false}}, 1, 1, 1, 1, true},
        DayCase{"ClockBackWithinTheDay", "", 0, {{2024, 6, 1, 20, true}, {2024, 6, 1, 8, false}}, 0, 0, 0, 0, false},
        DayCase{"AwayFourDays", "", 0, {{2024, 4, 9, 12, true}, {2024, 4, 13, 12, false}}, 1, 4, 1, 1, true},
        DayCase{"AwayTwoHundredDays", "", 120, {{2024, 1, 10, 12, true}, {2024, 7, 28, 12, false}}, 1, 99, 1, 1, true},
        DayCase{"AwayAYearOnTheSameDayOfTheYear", "", 0, {{2023, 6, 1, 12, true}, {2024, 5, 31, 12, false}}, 1, 1, 1,
                1, true},
        DayCase{"OldSaveOnItsOwnDay", kOldBlock, 0, {{2024, 6, 1, 12, false}}, 5, 3, 3, 2, false},
        DayCase{"OldSaveOnALaterDay", kOldBlock, 0, {{2024, 6, 2, 12, false}}, 6, 4, 3, 3, true},
        DayCase{"EveryRowClaimedStaysOver", "", 0,
                {{2024, 6, 1, 12, true}, {2024, 6, 2, 12, true}, {2024, 6, 3, 12, true}, {2024, 6, 4, 12, true},
                 {2024, 6, 5, 12, true}, {2024, 6, 6, 12, true}, {2024, 6, 7, 12, true}, {2024, 6, 8, 12, false},
                 {2024, 6, 9, 12, false}},
                8, 6, 6, 1, true}),
    kftest::CaseName());

TEST_F(DailyRewardManagerTest, EveryRowClaimedLeavesNothingToClaim) {
    Daily().AddStatusClaimDailyReward(DailyRewardManager::DailyRewardCount());
    for (int day = 1; day <= 10; ++day) {
        SetUtc(2024, 6, day, 12, 0);
        Daily().CheckReset();
        const int row = Daily().indexClaimDailyReward();
        // With seven rows and ten days, the days after the seventh find their row already claimed
        // and skip this.
        if (!Daily().GetStatusClaimDailyReward(row)) Daily().SetStatusClaimDailyReward(row);
    }
    EXPECT_EQ(Daily().CounterStatusClaimDailyReward(), 7);
    EXPECT_TRUE(Daily().GetStatusClaimDailyReward(Daily().indexClaimDailyReward()));
}

TEST_F(DailyRewardManagerTest, TheOfferDayRunsZeroToSixAndWraps) {
    std::vector<int> seen;
    for (int day = 1; day <= 9; ++day) {
        SetUtc(2024, 3, day, 12, 0);
        Daily().CheckReset();
        seen.push_back(Daily().dayOfferPack());
    }
    // The first change takes the offer day from -1 to 0, and the eighth wraps from 6 back to 0.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 0, 1}));
    Daily().SetDataChanged(false);
    // Setting the day directly is not limited to 0 to 6: -1 is kept as given.
    Daily().SetDayOfferPack(-1);
    EXPECT_EQ(Daily().dayOfferPack(), -1);
    EXPECT_TRUE(Daily().DataChanged());
}

TEST_F(DailyRewardManagerTest, NoTimeSourceMeansNoDayChange) {
    // Destroyed at once, so the time source is already gone when CheckReset looks for the date.
    // The played day then stays at its default instead of counting a wrong one.
    engine->DestroyImmediate(managers->GetComponent<KFramework::TimeServer>());
    Daily().CheckReset();
    EXPECT_EQ(Daily().PlayedDay(), -1);
}

TEST_F(DailyRewardManagerTest, MidnightIsSeenWithinAMinuteOfGameTimeAndNeverWhileTimeStands) {
    SetUtc(2024, 6, 1, 23, 59, 30);
    Daily().OnAllDataLoaded();
    Daily().OnAllDataLoaded(); // one routine only
    // The routine makes its first check while frames run, so the played day becomes 0 only after
    // this.
    engine->RunFrames(2);
    ASSERT_EQ(Daily().PlayedDay(), 0);
    EXPECT_DOUBLE_EQ(Daily().NextResetRemainSeconds(), 30.0);
    Daily().CounterDailyTask(0);

    // The clock jumps past midnight but no game time passes, so the waiting routine has not
    // checked again. The countdown is worked out from the clock on each call: 86400 - 30 = 86370
    // seconds.
    SetUtc(2024, 6, 2, 0, 0, 30);
    // Until the next check the day has not changed, yet the countdown already runs to the next midnight.
    EXPECT_EQ(Daily().PlayedDay(), 0);
    EXPECT_DOUBLE_EQ(Daily().NextResetRemainSeconds(), 86400.0 - 30.0);

    engine::Time::SetTimeScale(0.0);
    // Twice the minute between checks. With the time scale at 0 the wait makes no progress, so the
    // new date goes unnoticed.
    RunGameSeconds(120.0);
    EXPECT_EQ(Daily().PlayedDay(), 0) << "game time stood still";
    engine::Time::SetTimeScale(1.0);
    // One full minute of running game time is enough for the next check to find the new date.
    RunGameSeconds(60.0);
    EXPECT_EQ(Daily().PlayedDay(), 1);
    // The task counted before midnight is cleared by the day change.
    EXPECT_EQ(Daily().GetCounterDailyTask(0), 0);
    EXPECT_EQ(Daily().dayOfferPack(), 1);
}

TEST_F(DailyRewardManagerTest, CountdownRunsToTheNextUtcMidnight) {
    struct Case {
        int hour, minute, second;
        double left;
    };
    // 18:52:51 is 67971 seconds into the day, and 86400 - 67971 = 18429. Midnight itself gives a
    // full day, not 0. The date is a leap day, so the countdown must lead to 1 March.
    for (const Case& c : {Case{0, 0, 0, 86400.0}, Case{12, 0, 0, 43200.0}, Case{23, 59, 59, 1.0}, Case{18, 52, 51, 18429.0}}) {
        SetUtc(2024, 2, 29, c.hour, c.minute, c.second);
        EXPECT_DOUBLE_EQ(Daily().NextResetRemainSeconds(), c.left) << c.hour << ":" << c.minute << ":" << c.second;
    }
}

} // namespace
} // namespace economytest

namespace economytest {
namespace {

// The save file is the blocks' JSON scrambled with the device id; a test reads and writes it through that.
std::string Scramble(const std::string& bytes, const std::string& key) {
    // XOR with the same key undoes itself, so this one function both reads and writes the file.
    // The key repeats when it is shorter than the text and must not be empty, because its size is
    // the divisor of the remainder.
    std::string out = bytes;
    for (size_t i = 0; i < out.size(); ++i) out[i] = char(out[i] ^ key[i % key.size()]);
    return out;
}

TEST_F(DailyRewardManagerTest, ADamagedDailyBlockLoadsTheDefaultsWithAWarningAndLeavesTheOtherBlocksAlone) {
    auto& saves = KFramework::SaveGameManager::I();
    // Both blocks are registered before the first load, so that the save below holds the record as
    // well as the daily block.
    record->RegisterSaveData();
    Daily().RegisterSaveData();
    saves.Load(true, false, true);
    record->AddSoftCurrency(500, "test", false);
    Daily().AddBooster(2, 3);
    ASSERT_TRUE(saves.Save(true, false, false));

    const std::string path = platform->dataPath + "/" + KFramework::SaveGameManager::MANDATORY_SAVE_NAME;
    const std::string key = KFramework::Utility::GetUDID();
    std::ifstream in(path, std::ios::binary);
    const std::string stored((std::istreambuf_iterator<char>(in)), {});
    // Closed before the same path is opened again for writing.
    in.close();
    KFramework::SaveGameManager::LoadGameDictionary blocks, damaged;
    ASSERT_TRUE(KFramework::SaveGameManager::LoadGameDictionary::Parse(Scramble(stored, key), blocks, nullptr));
    // Copies each block unchanged except the daily one, whose text breaks off after a colon. It is
    // stored as a string value, so the surrounding dictionary stays valid and only the inner block
    // fails to parse.
    for (const auto& [k, v] : blocks.Entries()) damaged.Set(k, k == DailyRewardManager::SaveKey ? std::optional<std::string>("{\"currentDay\":") : v);
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << Scramble(damaged.ToJsonText(), key);

    // Starts after the save, so only messages from the damaged load are counted.
    engine::LogCapture log;
    saves.Load(true, false, true);
    // The save manager names the damaged block; the daily block alone starts from its defaults.
    EXPECT_GE(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("block 'dailyreward'"));
    // 3 boosters were saved, so 0 can only come from the defaults.
    EXPECT_EQ(Daily().GetBoosterCount(2), 0) << "the daily block starts over";
    EXPECT_EQ(Daily().Data().listClaimTask.size(), 4u);
    EXPECT_EQ(record->GetSoftCurrency(), 500) << "the player record is untouched";
}

} // namespace
} // namespace economytest
