#include <gtest/gtest.h>

#include "boot/RecordServicesLive.h"
#include "data/record/RecordTestEnv.h"
#include "economy/DailyRewardManager.h"
#include "services/AdsManager.h"
#include "services/remote/GameRemoteConfigSingleton.h"
#include "services/tracking/TrackingManager.h"
#include "support/HeldEvents.h"

namespace {

// The record against the real managers: rewards reach the daily-reward and ads blocks, unlocks and coins
// reach analytics, and the remote values drive the watch-ads promotion.
class RecordWithManagers : public recordtest::RecordTest {
protected:
    // The base sets up the engine and the record first, as the lines below use them. The managers
    // get their data before the frame runs, so each test starts from the same state.
    void SetUp() override {
        RecordTest::SetUp();
        kftest::SilenceCloud(*engine); // every event stays in the held queue
        RecordServices::SetInstance(std::make_shared<RecordServicesLive>());
        DailyRewardManager::I()->SetData("");
        KFramework::Ads::AdsManager::I()->SetData("");
        engine->RunFrames(1);
    }
    std::vector<std::string> EventNames() { return kftest::HeldEventNames(); }
};

TEST_F(RecordWithManagers, RewardsReachTheirOwners) {
    // Progress 4 shows up in both events below, but differently: the part unlock reports level 5,
    // one above the progress, while the coin event reports max_level 4.
    data->SetStoryModeProgress(4);
    data->ClaimReward(RewardType::JSBOOST, 3, "Daily Reward", "Popup/DailyRewardPopup");
    data->ClaimReward(RewardType::HPBOOST, 1, "Daily Reward", "Popup/DailyRewardPopup");
    data->ClaimReward(RewardType::CUSTOM, 1, "x", "Popup/ShopPopup");
    data->ClaimReward(RewardType::PART, 40, "BattlePass", "Menu/BattlePassMenuNew");
    data->ClaimReward(RewardType::COIN, 25, "x", "Popup/WinPopup");

    // The booster kinds land in different slots: JSBOOST in slot 3 with amount 3, HPBOOST in slot
    // 0 with amount 1. The ads check below follows from the CUSTOM reward.
    EXPECT_EQ(DailyRewardManager::I()->GetBoosterCount(3), 3);
    EXPECT_EQ(DailyRewardManager::I()->GetBoosterCount(0), 1);
    EXPECT_TRUE(KFramework::Ads::AdsManager::I()->IsAdsRemoved());
    EXPECT_TRUE(RecordServices::I().IsAdsRemoved());

    const auto sent = kftest::HeldEvents();
    // Five claims give just two events, so boosters and the CUSTOM reward are not reported. The
    // assert also guards the indexing of the two entries below.
    ASSERT_EQ(EventNames(), (std::vector<std::string>{"UNLOCK_PART", "earn_virtual_currency"}));
    EXPECT_EQ(sent[0].parameters,
              (ParameterMap{{"id", 40}, {"type", "BattlePass"}, {"local", "Menu/BattlePassMenuNew"}, {"level", 5}}));
    EXPECT_EQ(sent[1].parameters,
              (ParameterMap{{"virtual_currency_name", "ZENIE"}, {"value", 25}, {"reason", "Popup/WinPopup"}, {"max_level", 4}}));
}

TEST_F(RecordWithManagers, RemoteValuesDriveThePromotion) {
    GameRemoteConfig* remote = GameRemoteConfigSingleton::I();
    // All remote values have to be in place before RecheckAdPack, which decides on the promotion
    // from them.
    remote->AdsPackFeatureAvailable = true;
    remote->AdsPackAvailableDay = 0;
    remote->AdsPackHourLimit = 10;
    remote->AdsPackPrice = std::map<std::string, int>{{"starterpack", 2}};
    DailyRewardManager::I()->SetData(R"({"playedDate":1})");
    data->RecheckAdPack();
    EXPECT_TRUE(data->IsAdsPromoRunning());
    EXPECT_EQ(RecordServices::I().AdsPackPrice("starterpack"), 2);
    // A pack missing from the price map has no price at all, which is different from a price of
    // zero.
    EXPECT_EQ(RecordServices::I().AdsPackPrice("weaponpack"), std::nullopt);
    // Ten hours are 36,000,000,000 microseconds, far beyond a 32-bit int, so the product must
    // start as int64_t. The step equals AdsPackHourLimit exactly, and at the limit the promotion
    // is already over.
    engine::Clock::Advance(int64_t(10) * 3600 * 1000000);
    EXPECT_FALSE(data->IsAdsPromoRunning()) << "the record reads the real clock";
}

TEST_F(RecordWithManagers, DailyTaskCountingGoesToTheManager) {
    GlobalInfo::canEnableDailyTask = true;
    GlobalInfo::CheckCounterDailyTask(eDailyTaskType::Defeat_Hero);
    GlobalInfo::CheckCounterDailyTask(eDailyTaskType::Defeat_Hero);
    // Defeat_Hero is counted in slot 2 of the manager, so the two calls above must give 2 there.
    EXPECT_EQ(DailyRewardManager::I()->GetCounterDailyTask(2), 2);
    EXPECT_FALSE(GlobalInfo::CheckClaimAllTask()) << "no task table loaded";
}

} // namespace

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/render/Screen.h"
#include "framework/ui/CanvasManager.h"

namespace {

// The reward hub opens "Popup/RewardPopup" on the menu stack with [rewards, action]; when that screen cannot
// be built the rewards are still granted and the action runs at once.
class RewardPopupOnTheMenuStack : public RecordWithManagers {
protected:
    // The caches are cleared after the root changes, so a screen loaded by an earlier test cannot
    // hide that this folder lacks one. The canvas manager is reset, then created anew by I(), and
    // only then given its data path.
    void SetUp() override {
        RecordWithManagers::SetUp();
        engine::Screen::SetSize(1920, 1080);
        assets = folder.Path() + "/assets";
        std::filesystem::create_directories(assets + "/UI/Popup");
        engine::Resources::SetRoot(assets);
        engine::Resources::ClearCache();
        engine::Template::ClearCache();
        KFramework::CanvasManager::ResetForTests();
        KFramework::CanvasManager::I();
        KFramework::CanvasManager::DefaultDataPath = "UI/";
    }
    // Puts the old asset root back before clearing the caches, so later tests load from the usual
    // folder and see nothing that came from the temporary one.
    void TearDown() override {
        KFramework::CanvasManager::ResetForTests();
        engine::Resources::SetRoot(oldRoot);
        engine::Resources::ClearCache();
        engine::Template::ClearCache();
        RecordWithManagers::TearDown();
    }
    // Read while the fixture is being constructed, before SetUp points the root elsewhere. Reading
    // it in SetUp after that change would make the restore useless.
    std::string oldRoot = engine::Resources::Root();
    std::string assets;
};

TEST_F(RewardPopupOnTheMenuStack, OpensThePopupWhichRunsTheActionLater) {
    // The smallest screen that can be opened: a rectangle and a menu component. It must be on disk
    // before the call, because the popup is loaded from there when it is pushed.
    std::ofstream(assets + "/UI/Popup/RewardPopup.json")
        << R"({"name":"RewardPopup","components":[{"type":"RectTransform"},{"type":"BaseUIMenu","_UILayer":2}]})";
    int actions = 0;
    GlobalInfo::EventShowRewardPopup({{RewardType::COIN, 15}}, "Daily Reward", "Popup/DailyRewardPopup",
                                     [&] { ++actions; }, true, true, true);
    EXPECT_NE(KFramework::CanvasManager::IsSpecificUIShown(GlobalInfo::UIRewardPopup), nullptr);
    EXPECT_EQ(actions, 0);
    // The coins are already in the record while the popup is still open, so the reward does not
    // depend on the player closing it.
    EXPECT_EQ(data->GetSoftCurrency(), 15);
}

TEST_F(RewardPopupOnTheMenuStack, WithoutTheScreenTheActionRunsAtOnce) {
    engine::LogCapture log;
    int actions = 0;
    GlobalInfo::EventShowRewardPopup({{RewardType::COIN, 15}}, "Daily Reward", "Popup/DailyRewardPopup",
                                     [&] { ++actions; }, true, true, true);
    EXPECT_EQ(actions, 1);
    // The amount is 15 and not 30: the fallback runs the action without granting the coins a
    // second time.
    EXPECT_EQ(data->GetSoftCurrency(), 15);
    EXPECT_TRUE(log.Contains("could not open"));
}

} // namespace
