/*
 * Runs the player record with the live services in place of the recording double and checks the
 * effects on the managers themselves. A call on the record passes through RecordServices to the
 * daily-reward, ads or tracking manager, and the test then reads that manager's state. The
 * promotion test works the other way, setting remote values and a played day that the record must
 * pick up.
 */
#include <gtest/gtest.h>

#include "RecordTestEnv.h"
#include "data/record/RecordServicesLive.h"
#include "economy/DailyRewardManager.h"
#include "services/AdsManager.h"
#include "services/GameRemoteConfigSingleton.h"
#include "services/TrackingManager.h"

namespace {

// The record against the real managers: rewards reach the daily-reward and ads blocks, unlocks and coins
// reach analytics, and the remote values drive the watch-ads promotion.
class RecordWithManagers : public recordtest::RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        // Has to follow the base SetUp, which installs the recording double; in the other order
        // the double would replace the live services. The fixture's services member still points
        // at the double, so its call log says nothing here.
        RecordServices::SetInstance(std::make_shared<RecordServicesLive>());
        DailyRewardManager::I()->SetData("");
        KFramework::Ads::AdsManager::I()->SetData("");
        engine->RunFrames(1);
    }
    std::vector<std::string> EventNames() {
        std::vector<std::string> names;
        for (const auto& e : TrackingManager::I()->SentEvents()) names.push_back(e.name);
        return names;
    }
};

TEST_F(RecordWithManagers, RewardsReachTheirOwners) {
    data->SetStoryModeProgress(4);
    data->ClaimReward(RewardType::JSBOOST, 3, "Daily Reward", "Popup/DailyRewardPopup");
    data->ClaimReward(RewardType::HPBOOST, 1, "Daily Reward", "Popup/DailyRewardPopup");
    data->ClaimReward(RewardType::CUSTOM, 1, "x", "Popup/ShopPopup");
    data->ClaimReward(RewardType::PART, 40, "BattlePass", "Menu/BattlePassMenuNew");
    data->ClaimReward(RewardType::COIN, 25, "x", "Popup/WinPopup");

    // JSBOOST lands in booster slot 3 and HPBOOST in slot 0, so the amounts 3 and 1 cannot be
    // mistaken for each other.
    EXPECT_EQ(DailyRewardManager::I()->GetBoosterCount(3), 3);
    EXPECT_EQ(DailyRewardManager::I()->GetBoosterCount(0), 1);
    EXPECT_TRUE(KFramework::Ads::AdsManager::I()->IsAdsRemoved());
    EXPECT_TRUE(RecordServices::I().IsAdsRemoved());

    const auto& sent = TrackingManager::I()->SentEvents();
    // An ASSERT, because the lines below index sent[0] and sent[1].
    ASSERT_EQ(EventNames(), (std::vector<std::string>{"UNLOCK_PART", "earn_virtual_currency"}));
    // With story progress 4 the unlock event carries level 5, while the earn event below reports
    // max_level 4.
    EXPECT_EQ(sent[0].parameters, (engine::Json{{"id", 40}, {"type", "BattlePass"}, {"local", "Menu/BattlePassMenuNew"}, {"level", 5}}));
    EXPECT_EQ(sent[1].parameters["virtual_currency_name"], "ZENIE");
    EXPECT_EQ(sent[1].parameters["value"], 25);
    EXPECT_EQ(sent[1].parameters["reason"], "Popup/WinPopup");
    EXPECT_EQ(sent[1].parameters["max_level"], 4);
}

TEST_F(RecordWithManagers, RemoteValuesDriveThePromotion) {
    GameRemoteConfig* remote = GameRemoteConfigSingleton::I();
    remote->AdsPackFeatureAvailable = true;
    remote->AdsPackAvailableDay = 0;
    remote->AdsPackHourLimit = 10;
    remote->AdsPackPrice = std::map<std::string, int>{{"starterpack", 2}};
    DailyRewardManager::I()->SetData(R"({"playedDate":1})");
    data->RecheckAdPack();
    EXPECT_TRUE(data->IsAdsPromoRunning());
    EXPECT_EQ(RecordServices::I().AdsPackPrice("starterpack"), 2);
    EXPECT_EQ(RecordServices::I().AdsPackPrice("weaponpack"), std::nullopt);
    // The clock counts microseconds: 10 hours x 3600 seconds x 1,000,000 uses up exactly the
    // AdsPackHourLimit of 10, and the promotion has ended at that moment.
    engine::Clock::Advance(int64_t(10) * 3600 * 1000000);
    EXPECT_FALSE(data->IsAdsPromoRunning()) << "the record reads the real clock";
}

TEST_F(RecordWithManagers, DailyTaskCountingGoesToTheManager) {
    GlobalInfo::canEnableDailyTask = true;
    GlobalInfo::CheckCounterDailyTask(eDailyTaskType::Defeat_Hero);
    GlobalInfo::CheckCounterDailyTask(eDailyTaskType::Defeat_Hero);
    EXPECT_EQ(DailyRewardManager::I()->GetCounterDailyTask(2), 2);
    EXPECT_FALSE(GlobalInfo::CheckClaimAllTask()) << "no task table loaded";
}

} // namespace
