// The adapter over the scripted ad service on a stepped clock: unit lists, preload start delays, retry
// delays, the download time-out (remote value above 30 s only, frozen at time scale 0), the safe time, the
// display time-out, the late reward, the banner's width and clamps, the volume while an ad plays.
#include "services/ads/AdsTestEnv.h"

#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/render/Screen.h"

namespace adstest {
namespace {

// Banners are recorded as "banner.create" and the other formats as "load", so both lists are
// searched. The times come out in order as long as a unit appears in only one of them, which holds
// for the units used here. They are in game time, which stands still at time scale 0.
std::vector<double> LoadTimes(const engine::ScriptedAdService& s, const std::string& unit) {
    std::vector<double> out;
    for (const auto& c : s.CallsOf("load"))
        if (c.unit == unit) out.push_back(c.gameTime);
    for (const auto& c : s.CallsOf("banner.create"))
        if (c.unit == unit) out.push_back(c.gameTime);
    return out;
}

TEST_F(AdsTest, UnitListsTakeFirstIdsHighAndPlacementUnitsLowOnce) {
    auto config = Config();
    // The first id of each format goes to the high list, so i1 goes there and i3 is left for the
    // low one. The placement text alternates placement and unit: A uses i1, B uses i2. As i1 is
    // already high, only i2 is added from it, and it goes ahead of i3.
    config->AdsConfig()->Android.InterstitialId = "i1;i3";
    config->AdsConfig()->Android.placementConfig[1] = "A;i1;B;i2";
    MakeAds(true, config);
    Seconds(0.1);
    ASSERT_TRUE(Adapter()->IsInited());
    std::vector<std::string> high, low, defaults;
    for (const auto& u : Adapter()->HighPriorityList()) high.push_back(u->_Id());
    for (const auto& u : Adapter()->LowPriorityList()) low.push_back(u->_Id());
    for (const auto& u : Adapter()->DefaultList(AdsType::Interstitial)) defaults.push_back(u->_Id());
    EXPECT_EQ(high, (std::vector<std::string>{"a1", "r1", "i1", "b1"})) << "in preload order";
    EXPECT_EQ(low, (std::vector<std::string>{"i2", "i3"})) << "placement units first, each id once";
    EXPECT_EQ(defaults, (std::vector<std::string>{"i1", "i3"})) << "a placement unit serves only its placement";
}

TEST_F(AdsTest, PreloadsStartAfterTheirDelays) {
    struct Row {
        bool appOpen;
        std::map<std::string, double> start;
    };
    // The steps between rewarded, interstitial and banner are 1 second in both rows. An app-open
    // unit loads first and pushes the rest back by 4 seconds; without one, rewarded starts at 0.
    for (const Row& row : {Row{true, {{"a1", 0}, {"r1", 4}, {"i1", 5}, {"b1", 6}}},
                           Row{false, {{"r1", 0}, {"i1", 1}, {"b1", 2}}}}) {
        SCOPED_TRACE(row.appOpen ? "with app-open" : "without app-open");
        // A fresh service: the last row's loaded units would count as ready.
        engine->SetService<engine::AdMediation>(std::make_shared<engine::ScriptedAdService>());
        // The member is a plain pointer into the service that was just replaced, so it has to be
        // fetched again before it is used.
        service = dynamic_cast<engine::ScriptedAdService*>(engine->GetService<engine::AdMediation>());
        MakeAds(row.appOpen);
        engine->Tick();
        const double t0 = engine::Time::GetTime();
        Seconds(8.0);
        for (const auto& [unit, delay] : row.start) {
            const auto times = LoadTimes(*service, unit);
            ASSERT_FALSE(times.empty()) << unit;
            EXPECT_NEAR(times.front() - t0, delay, 0.1) << unit;
        }
        if (!row.appOpen) {
            EXPECT_TRUE(LoadTimes(*service, "a1").empty());
        }
        // The ads object must be gone before the next row makes its own, or two of them would be
        // loading units at once.
        engine::Engine::I().DestroyImmediate(ads->GetGameObject());
        engine->Tick();
    }
}

TEST_F(AdsTest, LoadErrorsRetryAfter3_5_7_9_9AndASuccessResets) {
    MakeAds(false);
    // Five failures, one success, then one more failure to see whether the waiting time has
    // started over.
    service->ScriptLoad("r1", {Load::Fail, Load::Fail, Load::Fail, Load::Fail, Load::Fail, Load::Ok, Load::Fail});
    // The waits add up to 3 + 5 + 7 + 9 + 9 = 33 seconds, so 50 leave time for the loads
    // themselves. The repeated 9 shows that the wait stops growing there.
    Seconds(50.0);
    // The shown ad makes the unit load again after the success.
    const auto times = LoadTimes(*service, "r1");
    ASSERT_GE(times.size(), 6u);
    const double waits[] = {3, 5, 7, 9, 9};
    for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(times[i + 1] - times[i], waits[i], 0.15) << "after error " << i + 1;
    LoadAll();
    // Showing the ad uses it up, and the unit loads again. That load has index 6 and fails by
    // script, so the retry at index 7 gives the first wait after a success.
    ASSERT_TRUE(ads->ShowRewardVideo([](bool) {}, "x", ""));
    Seconds(10.0);
    const auto after = LoadTimes(*service, "r1");
    ASSERT_GE(after.size(), 8u);
    EXPECT_NEAR(after[7] - after[6], 3.0, 0.15) << "the first error after a success waits 3 s again";
    EXPECT_EQ(Count(Events(), "ADS_REWARDEDVIDEO_DOWNLOAD"), 2);
}

TEST_F(AdsTest, TheDownloadTimeOutTakesTheRemoteValueOnlyAbove30AndStandsAtScale0) {
    MakeAds(false);
    // 20 is not above 30, so the built-in 180 seconds stay in force; 45 is above it and is taken.
    ads->SetAdsDownloadTimeout(20);
    engine->Tick();
    EXPECT_EQ(Adapter()->DownloadTimeout(), 180.0);
    ads->SetAdsDownloadTimeout(45);
    EXPECT_EQ(Adapter()->DownloadTimeout(), 45.0);

    service->ScriptLoad("r1", {Load::Never});
    Seconds(1.0); // the rewarded load is under way
    engine::Time::SetTimeScale(0.0);
    // Longer than the 45 second limit, so a time-out measured in real time would have fired during
    // the freeze.
    Seconds(60.0);
    EXPECT_EQ(Count(Events(), "ADS_REWARD_LOADFAIL"), 0) << "a frozen game does not time loads out";
    engine::Time::SetTimeScale(1.0);
    // Only running time counts: 1 + 43 = 44 seconds is still under 45, and the 2 seconds after
    // that make 46, which is over.
    Seconds(43.0);
    EXPECT_EQ(Count(Events(), "ADS_REWARD_LOADFAIL"), 0);
    Seconds(2.0);
    ASSERT_EQ(Count(Events(), "ADS_REWARD_LOADFAIL"), 1);
    for (const auto& e : kftest::HeldEvents())
        if (e.name == "ADS_REWARD_LOADFAIL") {
            EXPECT_EQ(e.Text("error"), "timeout");
        }
}

TEST_F(AdsTest, AUnitReadyForLessThanASecondIsNotOfferedNorReloaded) {
    MakeAds(false);
    Seconds(0.1);
    auto unit = Adapter()->FindUnit("r1");
    Seconds(0.3); // loaded
    ASSERT_TRUE(unit->_Available());
    // The argument is how long the unit must have been ready. It is loaded but has not been ready
    // for a full second, so it is refused at 1 and accepted at 0.
    EXPECT_FALSE(unit->IsAvailable(1.0f));
    EXPECT_TRUE(unit->IsAvailable(0.0f));
    EXPECT_FALSE(ads->IsRewardAvailable(std::nullopt));
    Seconds(1.0);
    EXPECT_TRUE(ads->IsRewardAvailable(std::nullopt));
    // Still one load: a unit that is ready but not yet offered must not be taken for an empty one
    // and requested again.
    EXPECT_EQ(LoadTimes(*service, "r1").size(), 1u);
}

struct NeverRow {
    const char* name;
    AdsType type;
    std::string unit;
};

// Both limits have to be reached, at least 7 seconds of real time and at least 91 frames, before
// the callback reports false. It must hear that once, whatever the ad service says afterwards.
TEST_F(AdsTest, ADisplayNeverConfirmedFailsOnceAfter7SecondsAnd91Frames) {
    for (const NeverRow& row : {NeverRow{"interstitial", AdsType::Interstitial, "i1"},
                                NeverRow{"rewarded", AdsType::RewardedVideo, "r1"},
                                NeverRow{"app-open", AdsType::AppOpen, "a1"}}) {
        SCOPED_TRACE(row.name);
        MakeAds(true);
        LoadAll();
        service->ScriptShow(row.unit, {Script{Script::Outcome::Never}});
        std::vector<bool> heard;
        double at = 0.0;
        int64_t frames = 0;
        // Records when the answer came as well as the answer, in unscaled time, because game time
        // is stopped while the test waits.
        auto cb = [&](bool ok) {
            heard.push_back(ok);
            at = engine::Time::UnscaledTime();
            frames = engine::Time::FrameCount();
        };
        const double shownAt = engine::Time::UnscaledTime();
        const int64_t shownFrame = engine::Time::FrameCount();
        if (row.type == AdsType::Interstitial) ads->ShowInterstitial(cb, "x");
        else if (row.type == AdsType::AppOpen) ads->ShowAppOpen(cb, "x");
        else ads->ShowRewardVideo(cb, "x", "");
        engine::Time::SetTimeScale(0.0); // the time-out runs on real time
        Seconds(10.0);
        engine::Time::SetTimeScale(1.0);
        ASSERT_EQ(heard, std::vector<bool>{false});
        EXPECT_GE(at - shownAt, 7.0 - 1e-6);
        EXPECT_GE(frames - shownFrame, 91);
        // The service now claims that the ad was closed, after it has already been given up. This
        // must not call back again or leave the fullscreen guard up.
        service->FireHidden(*KFramework::Ads::MediationAdsAdapter::FormatOf(row.type), row.unit);
        Seconds(1.5);
        EXPECT_EQ(heard.size(), 1u) << "a later hidden event changes nothing";
        EXPECT_FALSE(ads->IsFullscreenAdShowing());
        // The failure must be tracked with the code -1. Event names differ by format, so the
        // search is for the part they share.
        bool failCode = false;
        for (const auto& e : kftest::HeldEvents())
            if (e.name.find("SHOWFAIL") != std::string::npos) failCode |= e.Text("error") == "-1";
        EXPECT_TRUE(failCode);
        engine::Engine::I().DestroyImmediate(ads->GetGameObject());
        // Without this, a failure event from one row would satisfy the check in the next.
        ClearEvents();
    }
}

TEST_F(AdsTest, ARewardUpTo1SecondAfterTheCloseStillCounts) {
    struct Row {
        double rewardLate;
        bool watched;
    };
    // A reward 0.2 seconds after the close is within the second and counts; at 1.2 seconds it is
    // too late. The negative offset puts the reward before the close, the plain case.
    for (const Row& row : {Row{0.2, true}, Row{1.2, false}, Row{-0.1, true}}) {
        SCOPED_TRACE(row.rewardLate);
        MakeAds(false);
        LoadAll();
        Script s;
        s.outcome = Script::Outcome::Watched;
        s.rewardOffset = row.rewardLate;
        service->ScriptShow("r1", {s});
        std::vector<bool> heard;
        ASSERT_TRUE(ads->ShowRewardVideo([&](bool ok) { heard.push_back(ok); }, "x", ""));
        Seconds(0.1);
        // With a late reward the answer must be held back while the adapter waits. When the reward
        // came before the close, the callback may already have run.
        EXPECT_TRUE(heard.empty() || row.rewardLate < 0.0);
        EXPECT_TRUE(ads->IsFullscreenAdShowing()) << "the guard stays up during the wait";
        // Goes past 1.2 seconds, so the reward that came too late has arrived by then. It must
        // neither turn the false into true nor add a second answer.
        Seconds(2.0);
        EXPECT_EQ(heard, std::vector<bool>{row.watched});
        engine::Engine::I().DestroyImmediate(ads->GetGameObject());
    }
}

TEST_F(AdsTest, TheGameIsSilentWhileAnInterstitialPlaysButNotAnAppOpen) {
    MakeAds(true);
    LoadAll();
    // This outcome leaves the ad on screen until FireHidden is called, so the volume can be read
    // while it is playing.
    service->ScriptShow("i1", {Script{Script::Outcome::Displayed}});
    ads->ShowInterstitial([](bool) {}, "x");
    Seconds(0.1);
    EXPECT_EQ(engine::AudioListener::Volume(), 0.0f);
    service->FireHidden(AdFormat::Interstitial, "i1");
    Seconds(0.1);
    EXPECT_EQ(engine::AudioListener::Volume(), 1.0f);
    Seconds(2.0);
    service->ScriptShow("a1", {Script{Script::Outcome::Displayed}});
    ASSERT_TRUE(ads->ShowAppOpen([](bool) {}, "x"));
    Seconds(0.1);
    EXPECT_EQ(engine::AudioListener::Volume(), 1.0f);
}

// Size, density and safe area are static on Screen, so they are put back after each test and do
// not leak into the next.
class BannerTest : public AdsTest {
protected:
    void TearDown() override {
        engine::Screen::Reset();
        AdsTest::TearDown();
    }
};

TEST_F(BannerTest, TheBannerWidthFollowsTheDensityOnWideScreensOnly) {
    struct Row {
        const char* name;
        int w, h;
        float dpi;
        std::optional<int> width;
    };
    // Density divided by 160 gives the factor, and the short side divided by it gives the width,
    // rounded down: 420 / 160 = 2.625 and 1080 / 2.625 = 411.4, so 411. At 120 dpi the factor is
    // 0.75 and 720 / 0.75 = 960. Portrait screens and a density of 0 get no width.
    for (const Row& row : {Row{"2400x1080 at 420 dpi", 2400, 1080, 420, 411}, Row{"portrait", 1080, 2400, 420, std::nullopt},
                           Row{"120 dpi", 1280, 720, 120, 960}, Row{"unknown density", 1280, 720, 0, std::nullopt}}) {
        SCOPED_TRACE(row.name);
        engine::Screen::SetSize(row.w, row.h);
        engine::Screen::SetDpi(row.dpi);
        engine->SetService<engine::AdMediation>(std::make_shared<engine::ScriptedAdService>());
        service = dynamic_cast<engine::ScriptedAdService*>(engine->GetService<engine::AdMediation>());
        MakeAds(false);
        Seconds(3.0);
        const auto widths = service->CallsOf("banner.width");
        if (row.width) {
            ASSERT_EQ(widths.size(), 1u);
            EXPECT_EQ(widths[0].detail, std::to_string(*row.width));
        } else {
            EXPECT_TRUE(widths.empty());
        }
        // The banner is still created once in each row, with or without a width of its own.
        EXPECT_EQ(service->CountOf("banner.create"), 1);
        engine::Engine::I().DestroyImmediate(ads->GetGameObject());
    }
}

TEST_F(BannerTest, APlacedBannerStaysInsideTheSafeArea) {
    engine::Screen::SetSize(2400, 1080);
    engine::Screen::SetDpi(320); // f = 2: the screen is 1200 x 540 units, the banner 540 x 50
    engine::Screen::SetSafeArea({100.0f, 0.0f, 2200.0f, 1080.0f});
    MakeAds(false);
    Seconds(3.0);
    struct Row {
        float x, y;
        std::string at;
    };
    // The position is the banner's centre in pixels. For x 2380 the centre is 1190 units and the
    // left edge 1190 - 270 = 920; the safe area ends at 1150, so the edge is held at 1150 - 540 =
    // 610. For x 10 it is held at the area's start, 50. The y of 540 gives 270 - 25 = 245, 1075 is
    // held at 540 - 50 = 490, and 5 is held at 0.
    for (const Row& row : {Row{2380, 540, "610,245"}, Row{10, 540, "50,245"}, Row{1200, 1075, "330,490"},
                           Row{1200, 5, "330,0"}}) {
        ads->SetBannerPosition(row.x, row.y);
        EXPECT_EQ(service->CallsOf("banner.move").back().detail, row.at) << row.x << "," << row.y;
    }
    engine::Screen::SetDpi(0);
    // The count is taken after the density is cleared, so the comparison covers the last call
    // alone.
    const int moves = service->CountOf("banner.move");
    ads->SetBannerPosition(100.0f, 100.0f);
    EXPECT_EQ(service->CountOf("banner.move"), moves) << "without a density the placement does nothing";
}

TEST_F(BannerTest, ABannerWantedBeforeItsLoadShowsWhenItLoadsAndAHiddenOneStaysHidden) {
    MakeAds(false);
    engine->Tick();
    // The banner starts loading only 2 seconds in, so this request comes before there is anything
    // to show. It has to be remembered and carried out once when the load is done.
    ads->ShowBanner();
    Seconds(3.0);
    EXPECT_EQ(service->CountOf("banner.show"), 1);
    ads->HideBanner();
    EXPECT_EQ(service->CountOf("banner.hide"), 1);
}

} // namespace
} // namespace adstest
