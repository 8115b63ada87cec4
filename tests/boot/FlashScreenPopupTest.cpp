/*
 * Follows the launch screen from the first frame to the hand-over to the hub. The tests step the
 * engine and watch three signals: whether the launch screen is shown, whether the hub is shown,
 * and the static isLoading flag, which drops at the hand-over. On top of these they measure the
 * loading bar, the length of the waits, the warm-up of other screens, the ad request on resume and
 * the moment of the tutorial check. Parameterized suites run the waits and the hand-over under
 * several starting conditions.
 */
#include <gtest/gtest.h>

#include "engine/platform/ScriptedAdService.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "StartupTestEnv.h"
#include "boot/FlashScreenPopup.h"
#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "editor/EditHeroMenu.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/CanvasManager.h"
#include "services/GameAds.h"
#include "support/CaseNames.h"

using namespace startuptest;
using KFramework::CanvasManager;

namespace {

using kftest::operator<<; // cases print as their names

// An ads object whose app-open ad is always ready.
class ReadyAds : public GameAds {
public:
    bool IsAppOpenAvailabie(const std::string&) const override { return true; }
};

class FlashScreenPopupTest : public BootTest {
protected:
    FlashScreenPopup* Launch() const {
        // A dynamic_cast of null gives null, so "not shown" needs no check of its own.
        return dynamic_cast<FlashScreenPopup*>(CanvasManager::IsSpecificUIShown(FlashScreenPopup::Identifier));
    }
    bool HubShown() const { return CanvasManager::IsSpecificUIShown(EditHeroMenu::Identifier) != nullptr; }
    // Unscaled time, so the measured waits do not depend on the time scale.
    double RealTime() const { return engine->GetTime().unscaledTime; }
    // Runs until the launch screen is gone; false when it never went.
    bool RunUntilLaunchClosed(int maxFrames = 40 * 60) {
        // Launch() is also null while the screen has not come up yet, so Inited() is required as
        // well; otherwise the wait could end before it began.
        return engine->RunUntil([&] { return Manager()->Inited() && !Launch(); }, maxFrames);
    }
};

TEST_F(FlashScreenPopupTest, IsTheFirstScreenAndStaysOutsideThePopupLayer) {
    EXPECT_TRUE(FlashScreenPopup::isLoading);
    engine->Tick();
    FlashScreenPopup* launch = Launch();
    ASSERT_NE(launch, nullptr);
    EXPECT_EQ(launch->UILayer(), KFramework::eUILayer::AlwaysOnTop);
    EXPECT_FLOAT_EQ(launch->MaxWidth(), 1000.0f);
    auto* bar = launch->imgBarLoading->GetGameObject()->GetComponent<engine::ui::RectTransform>();
    EXPECT_FLOAT_EQ(bar->LocalRect().width, 0.0f);
    // The hub's push (a Menu-layer screen) closes popups but not the launch screen.
    ASSERT_TRUE(RunUntilInited());
    EXPECT_TRUE(HubShown());
    // The same pointer as before the hub's push shows that the screen stayed open and was not
    // closed and built again.
    EXPECT_EQ(Launch(), launch);
    EXPECT_TRUE(FlashScreenPopup::isLoading);
}

TEST_F(FlashScreenPopupTest, TheBarOnlyGrowsAndIsFullBeforeTheHandOver) {
    SetOnline(false);
    engine->Tick();
    // The Ref turns false once the screen is destroyed, which the loop below relies on; a raw
    // pointer would dangle.
    engine::Ref<FlashScreenPopup> launch(Launch());
    ASSERT_TRUE(launch);
    auto* bar = launch->imgBarLoading->GetGameObject()->GetComponent<engine::ui::RectTransform>();
    float last = 0.0f;
    bool shrank = false;
    // Stays at -1 if the hand-over is never seen, so the check for 1000 fails in that case too.
    float atHandOver = -1.0f;
    for (int frame = 0; frame < 20 * 60 && launch; ++frame) {
        // Sampled before the tick so that the change from true to false is caught in the very
        // frame it happens.
        const bool loadingBefore = FlashScreenPopup::isLoading;
        engine->Tick();
        // The tick may have destroyed the screen and its bar, so this check must come before the
        // bar is read.
        if (!launch) break;
        const float w = bar->LocalRect().width;
        // A drop from 500 to 499.9 counts as shrinking, while float noise below 0.0001 does not;
        // once set, the flag stays set.
        shrank |= w < last - 1e-4f;
        last = w;
        if (loadingBefore && !FlashScreenPopup::isLoading) atHandOver = w;
    }
    EXPECT_FALSE(launch) << "the launch screen is destroyed when it closes";
    EXPECT_FALSE(shrank);
    EXPECT_FLOAT_EQ(atHandOver, 1000.0f);
    EXPECT_EQ(CanvasManager::GetMenu(FlashScreenPopup::Identifier), nullptr) << "not kept in the cache";
    EXPECT_TRUE(HubShown());
}

struct WaitCase {
    const char* name;
    bool online;
    bool adReady;
    double minSeconds; // from the hub being shown to the hand-over, real time
    double maxSeconds;
};

class LaunchWaitTest : public FlashScreenPopupTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(LaunchWaitTest, HandsOverAfterItsWaits) {
    const WaitCase& c = GetParam();
    SetOnline(c.online);
    if (c.adReady) {
        // The swap comes before this test runs a frame, so the launch screen meets the ready ads
        // object from its first check.
        RemoveFromBoot<GameAds>();
        root->AddComponent<ReadyAds>();
    } else if (auto* service = dynamic_cast<engine::ScriptedAdService*>(engine->GetService<engine::AdMediation>())) {
        // The app-open unit's load never answers.
        service->ScriptLoad("standin-appopen", {engine::ScriptedAdService::LoadOutcome::Never});
    }
    ASSERT_TRUE(engine->RunUntil([&] { return HubShown(); }, 20 * 60));
    // The clock starts when the hub appears, not at boot, so the time spent registering and
    // loading is left out of the limits.
    const double hubAt = RealTime();
    ASSERT_TRUE(engine->RunUntil([] { return !FlashScreenPopup::isLoading; }, 30 * 60));
    const double waited = RealTime() - hubAt;
    EXPECT_GE(waited, c.minSeconds - 1e-9) << c.name;
    // The warm-up runs inside the waits; a few frames of slack for the end-of-frame steps.
    EXPECT_LE(waited, c.maxSeconds + 6 * kFrame) << c.name;
}

// Only the online case with no ready ad waits long: 11.5 seconds at least against 2.5, nine more.
// A ready ad brings the wait back into the offline range.
INSTANTIATE_TEST_SUITE_P(Launch, LaunchWaitTest,
                         ::testing::Values(WaitCase{"offline", false, false, 2.5, 4.5},
                                           WaitCase{"online, no app-open ad ever ready", true, false, 11.5, 13.5},
                                           WaitCase{"online, an ad ready at the first check", true, true, 2.5, 4.5}),
                         kftest::CaseName());

TEST_F(FlashScreenPopupTest, WarmsUpTheCommonScreensInOrderAndCachesThem) {
    SetOnline(false);
    // Opened before the first tick so that no warm-up error can be logged ahead of it.
    engine::LogCapture log;
    engine->Tick();
    engine::Ref<FlashScreenPopup> launch(Launch());
    ASSERT_TRUE(launch);
    ASSERT_TRUE(engine->RunUntil([&] { return !launch->IsLoadingAllMenu(); }, 20 * 60));
    // Neither the battle pass nor the big-boss event is unlocked on a fresh install: 9 screens.
    std::vector<std::string> expected;
    for (const std::string& id : FlashScreenPopup::WarmUpMenus())
        if (id != GlobalInfo::UIBattlePassMenu && id != GlobalInfo::UIBigBossPopup) expected.push_back(id);
    ASSERT_EQ(expected.size(), 9u);
    // The vectors are compared element by element, so the order of the attempts is checked as well
    // as the set.
    EXPECT_EQ(launch->WarmUpTried(), expected);
    // Every screen that could be built is closed again and waits in its cache.
    EXPECT_FALSE(launch->WarmedUp().empty());
    for (const std::string& id : launch->WarmedUp()) {
        EXPECT_EQ(CanvasManager::IsSpecificUIShown(id), nullptr) << id;
        EXPECT_NE(CanvasManager::GetMenu(id), nullptr) << id;
    }
    // One that could not is reported by name and left for its first use.
    for (const std::string& id : expected)
        if (std::find(launch->WarmedUp().begin(), launch->WarmedUp().end(), id) == launch->WarmedUp().end()) {
            EXPECT_TRUE(log.Contains("cannot warm up " + id)) << id;
        }
    // The end of the warm-up is not the hand-over: the flag must still be up here.
    EXPECT_TRUE(FlashScreenPopup::isLoading);
}

TEST_F(FlashScreenPopupTest, AResumeWhileItLoadsAsksForNoInterstitial) {
    ASSERT_TRUE(RunUntilInited());
    ASSERT_TRUE(FlashScreenPopup::isLoading);
    // An unforced interstitial request counts in the ad rule, shown or not.
    const int before = GameAds::interstitialCount;
    engine->SendApplicationPause(true);
    engine->SendApplicationPause(false);
    EXPECT_EQ(GameAds::interstitialCount, before);
    ASSERT_TRUE(RunUntilLaunchClosed());
    engine->SendApplicationPause(true);
    engine->SendApplicationPause(false);
    // The same pause and resume that left the count alone during loading now adds exactly one.
    EXPECT_EQ(GameAds::interstitialCount, before + 1);
}

struct HandOverCase {
    const char* name;
    bool played;          // a battle was played on an earlier run
    // Stored in the record before the restart; 0 together with an unplayed case means no earlier
    // run is made at all.
    int stepTutorialEditHero;
    bool checkRuns;       // the hero-editor tutorial check runs during the hand-over
    bool beforeLaunchHid; // ... while the launch screen is still on screen
};

class HandOverTest : public FlashScreenPopupTest, public ::testing::WithParamInterface<HandOverCase> {};

TEST_P(HandOverTest, RunsTheTutorialCheckAtTheRightMoment) {
    const HandOverCase& c = GetParam();
    SetOnline(false);
    if (c.played || c.stepTutorialEditHero != 0) {
        ASSERT_TRUE(RunUntilInited());
        if (c.played) GameData::I()->AddMatchCount();
        GameData::I()->SetStepTutorialEditHero(c.stepTutorialEditHero);
        Restart();
        // Set again for the second boot, so the launch under test is offline whichever path led
        // here.
        SetOnline(false);
    }
    // Opened after the earlier run, so a tutorial line logged by that run cannot be taken for this
    // one's.
    engine::LogCapture log;
    bool ran = false;
    bool launchOpenWhenRan = false;
    for (int frame = 0; frame < 20 * 60 && !(Manager()->Inited() && !Launch()); ++frame) {
        engine->Tick();
        if (!ran && log.Contains(kTutorialLine)) {
            ran = true;
            // Read at the end of the frame in which the line first appears, and only once because
            // ran is already set.
            launchOpenWhenRan = Launch() != nullptr;
        }
    }
    ASSERT_FALSE(Launch());
    EXPECT_EQ(ran, c.checkRuns) << c.name;
    // If the check never ran there is no moment to compare, so beforeLaunchHid has no meaning in
    // such a case.
    if (c.checkRuns) {
        EXPECT_EQ(launchOpenWhenRan, c.beforeLaunchHid) << c.name;
    }
    EXPECT_FALSE(FlashScreenPopup::isLoading);
    EXPECT_TRUE(HubShown());
}

// Step 1 runs the check under the launch screen and step 2 after it has gone. Step 0 depends on
// the match count: a fresh install runs the check, a later run does not.
INSTANTIATE_TEST_SUITE_P(Launch, HandOverTest,
                         ::testing::Values(HandOverCase{"fresh install", false, 0, true, true},
                                           HandOverCase{"later run, tutorial not begun", true, 0, false, false},
                                           HandOverCase{"later run, tutorial step 1", true, 1, true, true},
                                           HandOverCase{"later run, tutorial step 2", true, 2, true, false}),
                         kftest::CaseName());

TEST(FlashScreenPopupRandomTest, RandomDurationStaysWithinBothEnds) {
    engine::Engine engine;
    // Starting crossed over makes the first draw replace both: 0.7 gives lo 0.7 and hi 0.7.
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 2000; ++i) {
        const float d = FlashScreenPopup::RandomDuration({0.5f, 1.0f});
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    EXPECT_GE(lo, 0.5f);
    EXPECT_LE(hi, 1.0f);
    // Shows that the draws reach both ends. With an even spread each draw has a 4% chance of
    // landing below 0.52, so 2000 misses in a row are practically impossible.
    EXPECT_LT(lo, 0.52f);
    EXPECT_GT(hi, 0.98f);
    EXPECT_FLOAT_EQ(FlashScreenPopup::RandomDuration({0.25f, 0.25f}), 0.25f);
}

} // namespace
