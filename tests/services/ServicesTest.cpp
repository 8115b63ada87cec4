/*
 * Checks the ads, remote-config and tracking managers as components on a test engine. Saved data
 * goes through the framework's save manager: a component registers first, then Load fills it and
 * Save writes it back. Tracking calls are not sent anywhere; they collect in a held list, which
 * the test reads in call order. The managers are also reached through static accessors, so state
 * can outlive a test and is reset between tests.
 */
#include <gtest/gtest.h>

#include "framework/FrameworkTestEnv.h"
#include "framework/save/SaveGameManager.h"
#include "services/GameAds.h"
#include "services/GameAdsManager.h"
#include "services/remote/GameRemoteConfig.h"
#include "services/remote/GameRemoteConfigSingleton.h"
#include "services/tracking/TrackingManager.h"
#include "support/HeldEvents.h"

using engine::GameObject;

namespace {

class ServicesTest : public kftest::FrameworkTest {
protected:
    // The remote config has static members, such as EventUpdateParam, which the end of a test does
    // not remove by itself. Its reset therefore runs here, while the base fixture is still up.
    void TearDown() override {
        GameRemoteConfig::ResetForTests();
        FrameworkTest::TearDown();
    }
};

TEST_F(ServicesTest, AdsBlockKeepsTheRemoveAdsFlag) {
    GameAds* ads = GameObject::Create("Ads")->AddComponent<GameAds>();
    EXPECT_EQ(GameAdsManager::I(), ads);
    EXPECT_EQ(KFramework::Ads::AdsManager::I(), ads) << "both accessors reach the one object";
    // Registration has to come before Load, because the save manager can only fill objects it
    // knows about.
    ads->RegisterSaveData();
    KFramework::SaveGameManager::I().Load(true, false, true);
    EXPECT_FALSE(ads->IsAdsRemoved());
    // Compared as text, so the key names, their order and the default values are all fixed. A
    // change to any of them changes the saved format.
    EXPECT_EQ(engine::DumpJson(ads->GetData()),
              R"({"RemoveAds":false,"RewardAdsViewed":0,"UseInterstitialForReward":false,)"
              R"("TotalOfferwallCreditRewarded":{"_keys":["Credits"],"_values":[0]},"AdsDownloadTimeout":-1})");

    ads->PurchaseRemoveAds();
    EXPECT_TRUE(ads->DataChanged());
    ASSERT_TRUE(KFramework::SaveGameManager::I().Save(true, false, false));
    // Knocks the flag in memory back to false first. The true expected after the next Load can
    // then only have come from what Save wrote.
    ads->SetData("");
    EXPECT_FALSE(ads->IsAdsRemoved());
    KFramework::SaveGameManager::I().Load(true, false, true);
    EXPECT_TRUE(ads->IsAdsRemoved());
}

TEST_F(ServicesTest, AdFlowsWithoutAReadyAdRunTheirCallbackAtOnce) {
    GameAds* ads = GameObject::Create("Ads")->AddComponent<GameAds>();
    EXPECT_FALSE(ads->IsAppOpenAvailabie("launch"));
    int calls = 0;
    GameAds::ShowInter([&] { ++calls; }, "interrupt", false);
    GameAds::ShowAdsOpen([&] { ++calls; }, "open", "launch", true);
    // A missing callback must be accepted without a crash. The count stays at 2, one for each of
    // the two calls that passed one.
    GameAds::ShowInter(nullptr, "interrupt", false);
    EXPECT_EQ(calls, 2);
}

TEST_F(ServicesTest, ManagersRunTheTesterCheckWhenTheyStart) {
    platform->addresses = {"10.77.0.3"};
    auto config = std::make_shared<KFramework::FrameworkGlobalConfig>();
    config->_TesterLocalAddress = std::vector<std::string>{"10.77."};
    // The config is put on the component before the first frame, because the check runs when the
    // component starts. That is why IsTester is still false until Tick.
    GameObject::Create("Tracking")->AddComponent<TrackingManager>()->_Config = config;
    EXPECT_FALSE(KFramework::FrameworkGlobalConfig::IsTester());
    engine->Tick();
    EXPECT_TRUE(KFramework::FrameworkGlobalConfig::IsTester());
}

TEST_F(ServicesTest, RemoteConfigSavesAnEmptyRecordAndKeepsItsDefaults) {
    GameRemoteConfig* remote = GameObject::Create("Remote")->AddComponent<GameRemoteConfig>();
    EXPECT_EQ(GameRemoteConfigSingleton::I(), remote);
    remote->RegisterSaveData();
    EXPECT_EQ(KFramework::SaveGameManager::I().Mandatory().Keys(), std::vector<std::string>{"remote_config"});
    EXPECT_EQ(engine::DumpJson(remote->GetData()), "{}");
    // An empty record has no values to apply, so each field keeps its built-in default, and
    // reading it must not mark the data as changed.
    remote->SetData("{}");
    EXPECT_TRUE(remote->canShowBannerInBattle);
    EXPECT_FALSE(remote->AdsPackFeatureAvailable);
    EXPECT_FALSE(remote->AdsPackPrice.has_value());
    EXPECT_FALSE(remote->DataChanged());
    int raised = 0;
    GameRemoteConfig::EventUpdateParam.Add([&] { ++raised; });
    GameRemoteConfig::EventUpdateParam.Invoke();
    EXPECT_EQ(raised, 1);
}

TEST_F(ServicesTest, TrackingEventsCarryTheirParametersInOrder) {
    kftest::SilenceCloud(*engine);
    TrackingManager* tracking = TrackingManager::I();
    tracking->TrackEvent("TIMESERVER_FAIL", "server", "2");
    // Optional extra parameters are passed by pointer, and null means there are none.
    ParameterMap extra{{"level", 4}};
    tracking->TrackMenuActiveTime("Menu/EditHeroMenu", 12.5f, &extra);
    tracking->TrackMenuActiveTime("Popup/WinPopup", 1.0f, nullptr);
    tracking->CloudEarnVirtualCurrency("ZENIE", 150, "win", nullptr);
    tracking->CloudSpendVirtualCurrency("DIAMOND", 5, "unlock", &extra);

    const auto sent = kftest::HeldEvents();
    // Stops the test on a wrong count, as the lines below index into the list.
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[0].name, "TIMESERVER_FAIL");
    EXPECT_EQ(sent[0].parameters, (ParameterMap{{"server", "2"}}));
    EXPECT_EQ(sent[1].name, "MENU");
    EXPECT_EQ(sent[1].parameters, (ParameterMap{{"name", "Menu/EditHeroMenu"}, {"time", 12.5f}, {"level", 4}}));
    EXPECT_EQ(sent[2].parameters, (ParameterMap{{"name", "Popup/WinPopup"}, {"time", 1.0f}}));
    EXPECT_EQ(sent[3].name, "earn_virtual_currency");
    EXPECT_EQ(sent[3].parameters,
              (ParameterMap{{"virtual_currency_name", "ZENIE"}, {"value", 150}, {"reason", "win"}, {"max_level", 0}}));
    EXPECT_EQ(sent[4].name, "spend_virtual_currency");
    // The extra level goes after the fixed parameters and before the added max_level.
    EXPECT_EQ(sent[4].parameters, (ParameterMap{{"virtual_currency_name", "DIAMOND"},
                                                {"value", 5},
                                                {"item_name", "unlock"},
                                                {"level", 4},
                                                {"max_level", 0}}));

    // The request is finished as soon as the call returns here: it counts as made, and none is
    // under way any more, although a delay of 2 seconds was passed.
    EXPECT_FALSE(tracking->HasRequestedATT());
    tracking->RequestATTracking(2.0f);
    EXPECT_TRUE(tracking->HasRequestedATT());
    EXPECT_FALSE(tracking->IsRequestingATT());
}

} // namespace
