// The game's ad rules over the scripted ad service: the interstitial frequency rule (with pauseAds as a
// column), forced and skipped requests, the rewarded paths (watched, closed, none ready, rewarded ads off),
// the app-open flow and the banner by battle count.
#include "services/ads/AdsTestEnv.h"

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/record/RecordTestTables.h"
#include "engine/core/Time.h"
#include "boot/GameManager.h"
#include "fight/BattleManager.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/StartupScreen.h"
#include "framework/ui/popups/MessagePopup.h"
#include "services/remote/GameRemoteConfig.h"
#include "services/remote/GameRemoteConfigSingleton.h"

namespace adstest {
namespace {

// Puts the game's own ad rules on top of a started ads object with loaded units and a new player
// record. Inter and Watch run the clock on past the full-screen tail, so a test can chain requests
// without the guard of one ad refusing the next.
class GameAdsTest : public AdsTest {
protected:
    // The base set-up comes first because it supplies the engine and the scripted service. LoadAll
    // ends with the units ready, so a test that wants no ad has to withdraw it itself.
    void SetUp() override {
        AdsTest::SetUp();
        KFramework::CanvasManager::DefaultDataPath = "UI/";
        KFramework::StartupScreen::isLoading = false;
        recordtest::InstallTables();
        data = engine::GameObject::Create("GameData")->AddComponent<GameData>();
        data->SetData("");
        MakeAds(true);
        LoadAll();
    }
    // One unforced (or forced) interstitial request, run to its end: whether an ad was shown, and the
    // pauseAds flag right after the request and after the flow.
    struct Request {
        // True when the service was asked to show something, whatever became of that ad.
        bool shown;
        // Read straight after the request, before another frame runs.
        bool pausedDuring;
        bool pausedAfter;
        // Expected to be 1 whether or not an ad appeared, since the game continues from this
        // callback.
        int completions;
    };
    Request Inter(const std::string& location = "Popup/PausePopup", bool forced = false) {
        // Earlier ads stay in the service's count, so only a rise above this value means that this
        // request showed one.
        const int before = service->CountOf("show");
        int completions = 0;
        GameAds::ShowInter([&] { ++completions; }, location, forced);
        const bool during = GameAds::PauseAds();
        Seconds(4.0); // the loading wait (1.5 s and the popup's opening), the ad, the 1.5 s tail, the reload
        return {service->CountOf("show") > before, during, GameAds::PauseAds(), completions};
    }
    // Watching to the end sets hadShowAdsReward, which changes the interstitial rule at progress
    // 5. The 4 s also let the ad's tail run out before the next request.
    void Watch() {
        service->ScriptShow("r1", {Script{Script::Outcome::Watched}});
        GameAds::ShowRewardAds("Popup/WinPopup", "", [] {});
        Seconds(4.0);
    }

    GameData* data = nullptr;
};

int GameManagerCounter() { return GameManager::counterShowRemoveAdsPopup; }

TEST_F(GameAdsTest, TheInterstitialRuleByStoryProgress) {
    struct Row {
        const char* name;
        int progress;
        bool rewardedFirst;
        bool newRule;
        std::vector<bool> shows;
    };
    // The last row combines progress 2 with a watched ad. Progress 2 alone holds back the first
    // two requests, so four shows in a row can only come from the remote switch.
    const std::vector<Row> rows = {
        {"progress 1: every request", 1, false, false, {true, true, true, true}},
        {"progress 2: the 3rd, 5th ...", 2, false, false, {false, false, true, false, true}},
        {"progress 5: every request", 5, false, false, {true, true, true, true}},
        {"progress 5 after a rewarded ad: the 3rd, then every one", 5, true, false, {false, false, true, true, true}},
        {"the remote rule: every request", 2, true, true, {true, true, true, true}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The counters and the reward flag are static and would carry over from the row before.
        // They are reset ahead of Watch, because clearing the flag after it would undo the watched
        // ad.
        GameAds::interstitialCount = -1;
        GameAds::interstitialCountToReset = -1;
        GameAds::hadShowAdsReward = false;
        data->SetStoryModeProgress(row.progress);
        GameRemoteConfigSingleton::I()->canShowNewRuleAdsInter = row.newRule;
        if (row.rewardedFirst) Watch();
        std::vector<bool> shows;
        for (size_t i = 0; i < row.shows.size(); ++i) {
            const Request r = Inter();
            shows.push_back(r.shown);
            EXPECT_EQ(r.pausedDuring, r.shown) << "request " << i + 1 << ": set while its ad is on the way";
            EXPECT_FALSE(r.pausedAfter) << "request " << i + 1;
            EXPECT_EQ(r.completions, 1) << "request " << i + 1;
            // The static keeps the latest decision, so it must match each request's result,
            // refused ones included.
            EXPECT_EQ(GameAds::canShowAdsInter, r.shown);
        }
        EXPECT_EQ(shows, row.shows);
    }
}

// At progress 5 with no rewarded ad watched, the third show puts both counters back to their
// starting value of -1, so a fourth request counts from the beginning.
TEST_F(GameAdsTest, ProgressFiveWithoutRewardsResetsTheCountersAfterTheThird) {
    data->SetStoryModeProgress(5);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Inter().shown);
    EXPECT_EQ(GameAds::interstitialCount, -1);
    EXPECT_EQ(GameAds::interstitialCountToReset, -1);
}

TEST_F(GameAdsTest, ForcedAndSkippedRequests) {
    // At progress 2 the first unforced request is refused, so an ad here shows that forcing goes
    // past the frequency rule.
    data->SetStoryModeProgress(2);
    const Request forced = Inter("Menu/EditHeroMenu", true);
    EXPECT_TRUE(forced.shown);
    EXPECT_EQ(GameAds::interstitialCount, -1) << "a forced request counts nothing";

    // While this flag is set, a request from the win popup is dropped but still completes. The
    // pause popup is not covered by it, and its request moves the counter from -1 to 0.
    BattleManager::canSkipInterstitial = true;
    const int counter = GameManagerCounter();
    const Request win = Inter("Popup/WinPopup");
    EXPECT_FALSE(win.shown);
    EXPECT_EQ(win.completions, 1);
    EXPECT_EQ(GameAds::interstitialCount, -1) << "skipped without counting";
    EXPECT_EQ(GameManagerCounter(), counter);
    Inter("Popup/PausePopup");
    EXPECT_EQ(GameAds::interstitialCount, 0) << "the pause popup is handled normally";
    // The flag is static, so it is put back before the last case.
    BattleManager::canSkipInterstitial = false;

    // Switching full ads off outranks forcing: nothing is shown, yet the completion still runs
    // once.
    data->SetEnableFullAds(false);
    const Request off = Inter("Popup/PausePopup", true);
    EXPECT_FALSE(off.shown);
    EXPECT_EQ(off.completions, 1);
}

TEST_F(GameAdsTest, AnInterstitialThatCannotShowAfterTheWaitStillCompletesAndResets) {
    // Progress 1 allows every request, so the rule says yes and the failure comes later, when the
    // ad should appear.
    data->SetStoryModeProgress(1);
    // Taking an ad away needs three steps: the service reports none ready, the adapter's unit is
    // told so, and the scripted load keeps a reload from bringing it back during the wait.
    service->SetReady("i1", false);
    Adapter()->FindUnit("i1")->OnAdAvailabilityUpdate(false);
    service->ScriptLoad("i1", {Load::Never});
    const Request r = Inter();
    EXPECT_FALSE(r.shown);
    EXPECT_EQ(r.completions, 1);
    EXPECT_FALSE(r.pausedAfter);
}

struct RewardRow {
    const char* name;
    // False grants the reward without playing an ad.
    bool rewardAdsOn;
    std::optional<Script::Outcome> outcome; // none: no ad ready
    // The callbacks in the order they ran, so a second success or a stray miss fails the row too.
    std::vector<std::string> expected;
};

TEST_F(GameAdsTest, TheRewardedPaths) {
    // The last row scripts an early close on purpose: an ad played by mistake would give a miss,
    // so success proves that none was needed. It also follows the row that withdraws r1, being the
    // one row that can do without it.
    const std::vector<RewardRow> rows = {
        {"watched", true, Script::Outcome::Watched, {"success"}},
        {"closed early", true, Script::Outcome::Closed, {"miss"}},
        {"display failed", true, Script::Outcome::Fail, {"miss"}},
        {"no ad: custom miss, then the message, then the miss", true, std::nullopt, {"custom", "message", "miss"}},
        {"rewarded ads off: success at once", false, Script::Outcome::Closed, {"success"}},
    };
    for (const RewardRow& row : rows) {
        SCOPED_TRACE(row.name);
        data->SetEnableRewardAds(row.rewardAdsOn);
        if (row.outcome) service->ScriptShow("r1", {Script{*row.outcome}});
        else {
            service->SetReady("r1", false);
            Adapter()->FindUnit("r1")->OnAdAvailabilityUpdate(false);
            service->ScriptLoad("r1", {Load::Never});
        }
        // Cleared for each row so that the final check shows that every path, missed or rewarded,
        // sets it again.
        GlobalInfo::disableShowAdsInterGoToMenu = false;
        std::vector<std::string> heard;
        GameAds::ShowRewardAds(
            "Popup/WinPopup", "Ads Reward Part", [&] { heard.push_back("success"); }, [&] { heard.push_back("miss"); },
            [&] {
                // One callback records both words, so the list already holds two entries while the
                // message is open. The miss becomes the third only once the message is closed.
                heard.push_back("custom");
                heard.push_back("message");
            });
        Seconds(4.0);
        if (!row.outcome) {
            EXPECT_FALSE(GameAds::PauseAds()) << "clear once the message is shown";
            ASSERT_EQ(heard.size(), 2u);
            // The message is closed by the player; its close runs the miss.
            if (auto* message = KFramework::CanvasManager::IsSpecificUIShown(KFramework::MessagePopup::Identifier))
                static_cast<KFramework::MessagePopup*>(message)->OnClose();
            Seconds(1.0);
        }
        EXPECT_EQ(heard, row.expected);
        EXPECT_FALSE(GameAds::PauseAds());
        EXPECT_TRUE(GlobalInfo::disableShowAdsInterGoToMenu);
        if (row.expected == std::vector<std::string>{"success"}) {
            EXPECT_TRUE(GameAds::hadShowAdsReward);
        }
        // Clears what this row left behind, then gives a shown unit time to reload before the next
        // row asks for it.
        GameAds::hadShowAdsReward = false;
        data->SetEnableRewardAds(true);
        LoadAll();
    }
}

TEST_F(GameAdsTest, TheAppOpenFlowFreezesOnlyWhileAnAdShows) {
    int completions = 0;
    // This outcome leaves the ad on screen until FireHidden ends it, so the frozen state can be
    // observed for as long as the test needs.
    service->ScriptShow("a1", {Script{Script::Outcome::Displayed}});
    GameAds::ShowAdsOpen([&] { ++completions; }, "Show ads open when init game", "Popup/FlashScreenPopup", true);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0);
    // Seconds follows unscaled time, so it still returns while the game is frozen at scale 0.
    Seconds(0.5);
    EXPECT_EQ(completions, 0);
    service->FireHidden(AdFormat::AppOpen, "a1");
    Seconds(0.1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0);

    service->SetReady("a1", false);
    Adapter()->FindUnit("a1")->OnAdAvailabilityUpdate(false);
    service->ScriptLoad("a1", {Load::Never});
    // No frame runs between this call and the checks, so the completion must have run inside the
    // call.
    GameAds::ShowAdsOpen([&] { ++completions; }, "Show ads open when init game", "Popup/FlashScreenPopup", true);
    EXPECT_EQ(completions, 2) << "without an ad the completion runs at once";
    EXPECT_EQ(engine::Time::TimeScale(), 1.0) << "and the game never freezes";
}

TEST_F(GameAdsTest, TheBannerShowsFromTheFirstBattleOn) {
    const int hides = service->CountOf("banner.hide");
    // The second argument is a number of battles that must be exceeded: 0 battles against 0 hides
    // the banner, 1 against 0 shows it, and 1 against 1 hides it again.
    GameAds::ShowBannerAds(true, 0);
    EXPECT_EQ(service->CountOf("banner.show"), 0) << "no battle started yet";
    EXPECT_EQ(service->CountOf("banner.hide"), hides + 1);
    data->AddMatchCount();
    GameAds::ShowBannerAds(true, 0);
    EXPECT_EQ(service->CountOf("banner.show"), 1);
    GameAds::ShowBannerAds(true, 1);
    EXPECT_EQ(service->CountOf("banner.hide"), hides + 2) << "(flag, flag) wants more than one battle";
}

} // namespace
} // namespace adstest
