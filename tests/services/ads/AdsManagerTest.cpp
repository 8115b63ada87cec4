// The ads manager's rules over the scripted ad service: remove-ads, the full-screen guard and its 1.5 s
// tail, placements, the saved block, one request event per availability question, the skip event.
#include "services/ads/AdsTestEnv.h"

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "framework/save/SaveGameManager.h"

namespace adstest {
namespace {

using KFramework::Ads::AdsManager;

// Buying remove-ads turns interstitial and app-open requests away before any request event is
// tracked, while a rewarded ad still runs to its end. All units are loaded before the purchase, so
// a refusal cannot come from a unit that was merely not ready.
TEST_F(AdsTest, RemoveAdsStopsInterstitialAppOpenAndBannerButNotRewarded) {
    MakeAds();
    LoadAll();
    ads->PurchaseRemoveAds();
    EXPECT_TRUE(ads->DataChanged());
    // The held queue keeps everything tracked since set-up, so it is emptied here for the zero
    // count below to cover just the two refused requests.
    ClearEvents();
    std::vector<bool> heard;
    EXPECT_FALSE(ads->ShowInterstitial([&](bool ok) { heard.push_back(ok); }, "Popup/PausePopup"));
    EXPECT_FALSE(ads->ShowAppOpen([&](bool ok) { heard.push_back(ok); }, "open"));
    EXPECT_EQ(heard, (std::vector<bool>{false, false})) << "both call back false at once";
    EXPECT_EQ(Count(Events(), "ADS_INTERSTITIAL_REQUEST") + Count(Events(), "ADS_APPOPEN_REQUEST"), 0);
    // The banner may already have been shown during loading, so the check compares against a count
    // taken now instead of against zero.
    const int bannerShows = service->CountOf("banner.show");
    ads->ShowBanner();
    EXPECT_EQ(service->CountOf("banner.show"), bannerShows);

    EXPECT_TRUE(ads->ShowRewardVideo([&](bool ok) { heard.push_back(ok); }, "Menu/EditHeroMenu", "PART"));
    // The scripted ad reports back over later frames, so 0.2 s must pass before its result is the
    // last entry in heard.
    Seconds(0.2);
    EXPECT_EQ(heard.back(), true);
    EXPECT_EQ(ads->GetRewardAdsViewNumber(), 1);
}

// With ads removed but the substitute switch on, interstitial units are still built, because a
// rewarded request may need one to stand in.
TEST_F(AdsTest, RemovedAdsWithTheSubstituteStillBuildAndShowInterstitials) {
    MakeAds();
    ads->PurchaseRemoveAds();
    ads->SetUseInterstitialForReward(true);
    // MakeAds leaves the start to the next frame, so the switch and this script are in place
    // before the first preload. With r1 never loading, only an interstitial can answer the
    // rewarded request.
    service->ScriptLoad("r1", {Load::Never});
    LoadAll();
    ASSERT_NE(Adapter()->FindUnit("i1"), nullptr) << "interstitial units are built";
    EXPECT_EQ(Adapter()->FindUnit("b1") != nullptr, true);
    EXPECT_TRUE(ads->IsRewardAvailable(std::string("Menu/EditHeroMenu"))) << "an interstitial stands in";
    bool heard = false;
    EXPECT_TRUE(ads->ShowRewardVideo([&](bool ok) { heard = ok; }, "Menu/EditHeroMenu", "PART"));
    EXPECT_EQ(service->CallsOf("show").back().format, AdFormat::Interstitial);
    Seconds(0.2);
    EXPECT_TRUE(heard);
    EXPECT_EQ(ads->GetRewardAdsViewNumber(), 1) << "its normal close counts as watched";
}

// The guard outlasts the ad itself: the ad is hidden within 0.1 s, a request at 1.1 s is refused,
// and at 1.7 s the 1.5 s tail is over.
TEST_F(AdsTest, AFullScreenAdKeepsTheNextOneOutFor1Point5SecondsOfRealTime) {
    MakeAds();
    LoadAll();
    ASSERT_TRUE(ads->ShowInterstitial([](bool) {}, "a"));
    Seconds(0.1); // displayed and hidden
    EXPECT_TRUE(ads->IsFullscreenAdShowing());
    // At scale zero a tail counted in game time would never end. Seconds steps on unscaled time,
    // so the test still moves forward.
    engine::Time::SetTimeScale(0.0); // the tail runs on real time
    Seconds(1.0);
    // This count already includes the first ad, which is why the last check expects exactly one
    // more.
    const int shows = service->CountOf("show");
    // Starting from true makes the later false prove that the refused request really called back.
    bool heard = true;
    EXPECT_FALSE(ads->ShowInterstitial([&](bool ok) { heard = ok; }, "b"));
    EXPECT_FALSE(heard);
    EXPECT_EQ(service->CountOf("show"), shows) << "1.0 s after: the adapter is not asked";
    Seconds(0.6);
    EXPECT_FALSE(ads->IsFullscreenAdShowing());
    engine::Time::SetTimeScale(1.0);
    Seconds(2.0); // the unit reloads
    EXPECT_TRUE(ads->ShowInterstitial([](bool) {}, "c"));
    EXPECT_EQ(service->CountOf("show"), shows + 1);
}

TEST_F(AdsTest, PlacementsMapNamesToUnitsAndTheRestUseTheDefaults) {
    auto config = Config();
    // The text is read as name;unit pairs. In "A;U;B" the trailing B has no unit and is dropped;
    // in the rewarded text Win is first r1, then overwritten by r9.
    config->AdsConfig()->Android.placementConfig[1] = "A;U;B";
    config->AdsConfig()->Android.placementConfig[2] = "Win;r1;Win;r9";
    MakeAds(false, config);
    engine->Tick();
    EXPECT_EQ(ads->PlacementMap(AdsType::Interstitial), (std::map<std::string, std::string>{{"A", "U"}}));
    EXPECT_EQ(ads->PlacementMap(AdsType::RewardedVideo), (std::map<std::string, std::string>{{"Win", "r9"}}))
        << "a name given twice keeps its last unit";
    LoadAll();
    ads->ShowInterstitial([](bool) {}, "x", "B");
    EXPECT_EQ(service->CallsOf("show").back().unit, "i1") << "an unknown placement uses the default units";
    // Two seconds carry the test past the first ad's 1.5 s tail; without them the guard would
    // refuse the request for placement A.
    Seconds(2.0);
    ads->ShowInterstitial([](bool) {}, "x", "A");
    EXPECT_EQ(service->CallsOf("show").back().unit, "U");
}

TEST_F(AdsTest, TheSavedBlockStartsNewAndKeepsWhatItRead) {
    GameAds* a = engine::GameObject::Create("Ads")->AddComponent<GameAds>();
    // The component's own switch seeds a new block, so it is set before the empty text is read and
    // turns up as true in the dump.
    a->_UseInterstitialForRewardAd = true;
    a->SetData("");
    EXPECT_TRUE(a->DataChanged()) << "a new block is written at the next save";
    EXPECT_EQ(engine::DumpJson(a->GetData()),
              R"({"RemoveAds":false,"RewardAdsViewed":0,"UseInterstitialForReward":true,)"
              R"("TotalOfferwallCreditRewarded":{"_keys":["Credits"],"_values":[0]},"AdsDownloadTimeout":-1})");

    // Creating the block marked it as changed. The mark is cleared so that the check after the
    // next read speaks for that read alone.
    a->SetDataChanged(false);
    // This older-looking block has no credit totals. Reading it adds Credits with 0 and leaves the
    // change mark alone.
    a->SetData(R"({"RemoveAds":true,"RewardAdsViewed":4,"UseInterstitialForReward":false})");
    EXPECT_TRUE(a->IsAdsRemoved());
    EXPECT_FALSE(a->_UseInterstitialForRewardAd) << "the saved switch wins";
    EXPECT_EQ(a->Data()->TotalOfferwallCreditRewarded.at("Credits"), 0);
    EXPECT_FALSE(a->DataChanged()) << "adding the missing credit alone does not mark it";

    // A text where a boolean belongs raises an exception instead of falling back to a default.
    EXPECT_THROW(a->SetData(R"({"RemoveAds":"yes"})"), std::runtime_error)
        << "a damaged block is refused, so the save manager keeps it aside";
}

TEST_F(AdsTest, ADamagedBlockIsAnErrorAndANewBlockLosingNothingOnDisk) {
    GameAds* a = engine::GameObject::Create("Ads")->AddComponent<GameAds>();
    a->RegisterSaveData();
    KFramework::SaveGameManager::I().Load(true, false, true);
    a->PurchaseRemoveAds();
    ASSERT_TRUE(KFramework::SaveGameManager::I().Save(true, false, false));
    // Empty text replaces the block in memory only. The purchase saved just before stays on disk,
    // and the next Load brings it back.
    EXPECT_NO_THROW(a->SetData(""));
    EXPECT_FALSE(a->IsAdsRemoved());
    KFramework::SaveGameManager::I().Load(true, false, true);
    EXPECT_TRUE(a->IsAdsRemoved()) << "what was saved reads back";
}

// Each question that names a location tracks one event, even when repeated; the one without a
// location tracks none, so three questions give two events.
TEST_F(AdsTest, RewardedAvailabilitySendsOneRequestEventPerQuestion) {
    MakeAds();
    LoadAll();
    ClearEvents();
    EXPECT_TRUE(ads->IsRewardAvailable(std::string("Menu/EditHeroMenu")));
    EXPECT_TRUE(ads->IsRewardAvailable(std::string("Menu/EditHeroMenu")));
    EXPECT_TRUE(ads->IsRewardAvailable(std::nullopt));
    EXPECT_EQ(Count(Events(), "ADS_REWARD_REQUEST"), 2);
    // The interstitial raises the full-screen guard within the call, so no frame is needed before
    // asking again. Clearing the events afterwards drops its own.
    ads->ShowInterstitial([](bool) {}, "x");
    ClearEvents();
    ads->IsRewardAvailable(std::string("Menu/EditHeroMenu"));
    EXPECT_EQ(Count(Events(), "ADS_REWARD_REQUEST"), 0) << "none while a full-screen ad shows";
}

TEST_F(AdsTest, ARewardedAdClosedWithoutRewardCallsBackFalseThenSendsTheSkip) {
    MakeAds();
    LoadAll();
    service->ScriptShow("r1", {Script{Script::Outcome::Closed}});
    std::vector<std::string> order;
    // The callback looks into the event queue while it runs, which fixes the order: the false
    // result comes first and the skip event is tracked only after it.
    ASSERT_TRUE(ads->ShowRewardVideo(
        [&](bool ok) {
            order.push_back(ok ? "true" : "false");
            order.push_back(Count(Events(), "ADS_REWARD_SKIP") ? "skip already" : "no skip yet");
        },
        "Popup/WinPopup", ""));
    Seconds(1.5);
    EXPECT_EQ(order, (std::vector<std::string>{"false", "no skip yet"}));
    EXPECT_EQ(Count(Events(), "ADS_REWARD_SKIP"), 1);
    EXPECT_EQ(ads->GetRewardAdsViewNumber(), 0);
}

// A null configuration still lets the start finish, but without an adapter, so callers must expect
// Adapter to be null even when Inited is true.
TEST_F(AdsTest, WithoutAConfigurationThereAreNoAdsAndOneError) {
    GameAds* a = MakeAds(true, nullptr);
    engine->Tick();
    EXPECT_TRUE(a->Inited());
    EXPECT_EQ(a->Adapter(), nullptr);
    bool heard = true;
    EXPECT_FALSE(a->ShowInterstitial([&](bool ok) { heard = ok; }, "x"));
    EXPECT_FALSE(heard);
    // This callback would set heard to true whatever its argument, so the false left by the
    // interstitial proves that it never ran.
    EXPECT_FALSE(a->ShowRewardVideo([&](bool) { heard = true; }, "x", ""));
    EXPECT_FALSE(heard) << "a refused rewarded request does not call back";
}

TEST_F(AdsTest, SettingsKeysAndIdsOverrideTheAssetAndNoneIsLogged) {
    engine::LogCapture log;
    engine::PlatformServices::GetSettings().Set("keys.ads.MediationSDKKey", "secret-sdk-key-123");
    engine::PlatformServices::GetSettings().Set("ids.ads.RewardedVideoId", "rewarded-from-settings");
    // A number stands where a text id is expected, so this setting is passed over and the app-open
    // unit stays a1.
    engine::PlatformServices::GetSettings().Set("ids.ads.AppOpenId", 12);
    MakeAds();
    Seconds(0.1);
    EXPECT_EQ(service->SdkKey(), "secret-sdk-key-123");
    EXPECT_NE(Adapter()->FindUnit("rewarded-from-settings"), nullptr);
    EXPECT_NE(Adapter()->FindUnit("a1"), nullptr) << "a malformed id keeps the asset's";
    EXPECT_FALSE(log.Contains("secret-sdk-key-123")) << "no key reaches the log";
    EXPECT_TRUE(log.Contains("ids.ads.AppOpenId")) << "the malformed setting is named";
}

} // namespace
} // namespace adstest
