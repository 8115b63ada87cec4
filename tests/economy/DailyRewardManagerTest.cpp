#include <gtest/gtest.h>

#include "economy/DailyRewardManager.h"
#include "framework/FrameworkTestEnv.h"
#include "framework/save/SaveGameManager.h"

namespace {

class DailyRewardManagerTest : public kftest::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        DailyRewardManager::ResetEventsForTests();
    }
    void TearDown() override {
        DailyRewardManager::ResetEventsForTests();
        FrameworkTest::TearDown();
    }
    DailyRewardManager& Daily() { return *DailyRewardManager::I(); }
};

TEST_F(DailyRewardManagerTest, NewBlockHasTheDefaultsAndOneTaskEntryPerTaskType) {
    Daily().SetData("");
    const auto& d = Daily().Data();
    EXPECT_EQ(d.currentDay, -1);
    EXPECT_EQ(Daily().PlayedDay(), -1);
    EXPECT_EQ(d.listFreeBooster, (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(d.statusBoosterCount, (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(d.listClaimTask.size(), 4u);
    EXPECT_EQ(d.ListCounterDailyTask.size(), 4u);
    EXPECT_TRUE(Daily().DataChanged());
    EXPECT_EQ(engine::DumpJson(Daily().GetData()).substr(0, 45), R"({"currentDay":-1,"playedDate":-1,"indexDay":-)");
}

TEST_F(DailyRewardManagerTest, StoredListsKeepTheirEntriesAndShortOnesGrow) {
    Daily().SetData(R"({"playedDate":3,"listClaimTask":[true],"ListCounterDailyTask":[5],"statusBoosterCount":[1,0,0,2]})");
    EXPECT_EQ(Daily().PlayedDay(), 3);
    EXPECT_EQ(Daily().Data().listClaimTask, (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(Daily().Data().ListCounterDailyTask, (std::vector<int32_t>{5, 0, 0, 0}));
    EXPECT_EQ(Daily().GetBoosterCount(3), 2);

    Daily().SetData(R"({"listClaimTask":[false,false,false,false,true],"ListCounterDailyTask":[1,2,3,4,5]})");
    EXPECT_EQ(Daily().Data().listClaimTask.size(), 5u);
    EXPECT_TRUE(Daily().GetClaimDailyTask(4));

    engine::LogCapture log;
    Daily().SetData(R"({"playedDate":"three"})");
    EXPECT_EQ(Daily().PlayedDay(), -1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(DailyRewardManagerTest, TaskCountersRaiseTheirEventAndRefuseUnknownTasks) {
    Daily().SetData("");
    Daily().SetDataChanged(false);
    int raised = 0;
    DailyRewardManager::EventUpdateUIDailyTask.Add([&] { ++raised; });
    Daily().CounterDailyTask(1);
    Daily().CounterDailyTask(1);
    EXPECT_EQ(Daily().GetCounterDailyTask(1), 2);
    EXPECT_EQ(raised, 2);
    EXPECT_TRUE(Daily().DataChanged());
    for (int bad : {-1, 4}) {
        EXPECT_THROW(Daily().CounterDailyTask(bad), std::out_of_range) << bad;
        EXPECT_THROW(Daily().GetClaimDailyTask(bad), std::out_of_range) << bad;
    }
    EXPECT_EQ(raised, 2);
}

TEST_F(DailyRewardManagerTest, BoosterCountsAreSavedAndBattleFlagsAreNot) {
    DailyRewardManager* daily = DailyRewardManager::I();
    daily->RegisterSaveData();
    KFramework::SaveGameManager::I().Load(true, false, true);
    daily->AddBooster(3, 2);
    daily->AddBooster(3, -1);
    daily->SetStatusBooster(0);
    EXPECT_TRUE(daily->GetStatusBooster(0));
    EXPECT_THROW(daily->AddBooster(4, 1), std::out_of_range);
    ASSERT_TRUE(KFramework::SaveGameManager::I().Save(true, false, true));

    daily->ResetAllStatusBooster();
    EXPECT_FALSE(daily->GetStatusBooster(0));
    daily->AddBooster(3, 10);
    KFramework::SaveGameManager::I().Load(true, false, true);
    EXPECT_EQ(daily->GetBoosterCount(3), 1);
    EXPECT_FALSE(daily->GetStatusBooster(0));
}

} // namespace
