// The stand-in ad service end to end: the whole game headless on the desktop's services, driven by input
// scripts. A rewarded ad watched to the end rewards, one closed early or never displayed (show=silent) is a
// miss, a kind without fill shows "No Reward Ads", and analytics.jsonl holds the request, impression, click,
// ADVALUE 0 and skip events.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/App.h"
#include "app/CommandLine.h"
#include "engine/data/Json.h"
#include "engine/data/Resources.h"
#include "framework/ProcessState.h"
#include "support/SourcePaths.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Scene paths that the scripts wait for and click; the longer ones are built on the shorter, so a
// moved screen is changed in one place.
const std::string kHubScreen = "[@CanvasManager]/UI/Menu/EditHeroMenu";
const std::string kAdButton = kHubScreen + "/PartStrip/Viewport/Content/*[3]/Holder/HolderButton/ButtonAds";
const std::string kOverlay = "StandInAdCanvas/StandInAd";
// The progress-9 saves meet the daily reward and then the rating popup on the hub's return chain.
const std::string kDailyClose = "[@CanvasManager]/UI/Popup/DailyRewardPopup/Panel/ButtonClose";
const std::string kRateClose = "[@CanvasManager]/UI/Popup/RatePopup/Panel/ButtonClose";

// Each test passes its script steps to Run, which plays the whole game inside the test process,
// and then reads the analytics file that the run left in the temporary folder.
class AdsEndToEnd : public ::testing::Test {
protected:
    // The game runs in this process, so its process-wide state and asset root would otherwise
    // carry over into the next test.
    void TearDown() override {
        KFramework::ProcessState::ResetForTests();
        engine::Resources::SetRoot(std::getenv("KF_ASSETS_DIR") ? std::getenv("KF_ASSETS_DIR") : "assets");
    }
    // Runs the game headless over a copy of the progress-9 saves with the steps given after the hub is up.
    int Run(const std::string& steps, std::vector<std::string> sets) {
        const std::string saves = (kftest::TestsSourceDir() / "app/scripts/saves/progress9-part32").string();
        const fs::path script = fs::path(folder.Path()) / "s.json";
        // The steps are pasted right after a comma and before the closing bracket, so they must be
        // one or more JSON objects separated by commas, with no comma at the end. The clock is set
        // to a fixed time so that the run does not depend on the day it is made. The unnamed
        // stream closes at the end of the statement, which puts the whole script on disk before
        // the game opens it.
        std::ofstream(script) << R"({"saves": ")" << saves << R"(", "clock": {"set": "2026-03-01T09:00:00Z"}, "steps": [
            {"waitFor": ")" << kHubScreen << R"(", "timeout": 1800},
            {"waitFor": ")" << kDailyClose << R"(", "timeout": 1800}, {"wait": 30}, {"click": ")" << kDailyClose << R"("},
            {"waitFor": ")" << kRateClose << R"(", "timeout": 600}, {"click": ")" << kRateClose << R"("}, {"wait": 60},
            )" << steps << "]}";
        std::vector<std::string> args{"--headless", "--input-script", script.string(), "--size", "640x360",
                                      "--data-dir", Data(), "--set", "ads.standin.seconds=2"};
        // Each entry is a key=value text and gets its own --set flag.
        for (const std::string& s : sets) {
            args.push_back("--set");
            args.push_back(s);
        }
        std::string error;
        auto cl = CommandLine::Parse(args, &error);
        EXPECT_TRUE(cl) << error;
        ::testing::internal::CaptureStderr();
        // A command line that did not parse gives -1, which the tests' comparison with 0 turns
        // into a failure.
        const int rc = cl ? App(*cl).Run() : -1;
        // The capture is closed on both outcomes, since a second capture cannot start while one is
        // open.
        stderrText = ::testing::internal::GetCapturedStderr();
        return rc;
    }
    std::string Data() const { return folder.Path() + "/data"; }
    // Counts the lines whose name matches. A missing file gives 0, and a line without a name is
    // not counted. Each line must be a complete JSON document, because parse throws on a broken or
    // empty one.
    int Count(const std::string& name) const {
        int n = 0;
        std::ifstream in(Data() + "/analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            n += engine::Json::parse(line).value("name", "") == name ? 1 : 0;
        return n;
    }
    // Gives the first matching event in file order, or a null value when there is none, so callers
    // test for null before reading it.
    engine::Json First(const std::string& name) const {
        std::ifstream in(Data() + "/analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            engine::Json j = engine::Json::parse(line);
            if (j.value("name", "") == name) return j;
        }
        return nullptr;
    }

    kftest::TempFolder folder;
    std::string stderrText;
};

// The tap lands on the ad's body, not on its close button, and the wait then leaves time for the
// two-second ad to finish. A skip count of 0 shows that a click does not turn a watched ad into a
// miss.
TEST_F(AdsEndToEnd, ARewardedAdWatchedToTheEndRewardsAndATapIsAClick) {
    ASSERT_EQ(Run(R"({"click": ")" + kAdButton + R"("}, {"waitFor": ")" + kOverlay + R"(", "timeout": 300},
                     {"click": ")" + kOverlay + R"(/Body"}, {"wait": 240})",
                  {}),
              0)
        << stderrText;
    EXPECT_EQ(Count("ADS_REWARD_REQUEST"), 1);
    EXPECT_EQ(Count("ADS_REWARD_IMPRESSION"), 1);
    EXPECT_EQ(Count("ADS_REWARD_CLICK"), 1);
    EXPECT_EQ(Count("ADS_REWARD_SKIP"), 0);
    const engine::Json value = First("ADS_REWARDEDVIDEO_ADVALUE");
    ASSERT_FALSE(value.is_null());
    // Searches the whole event as text, so the check does not depend on which field holds the
    // word.
    EXPECT_NE(value.dump().find("standin"), std::string::npos) << value.dump();
}

TEST_F(AdsEndToEnd, ClosedEarlyOrNeverDisplayedIsAMiss) {
    struct Row {
        const char* name;
        std::string steps;
        std::vector<std::string> sets;
    } rows[] = {
        {"closed early", R"({"click": ")" + kAdButton + R"("}, {"waitFor": ")" + kOverlay + R"(/ButtonClose", "timeout": 300},
                            {"click": ")" + kOverlay + R"(/ButtonClose"}, {"wait": 200})",
         {}},
        {"show=silent", R"({"click": ")" + kAdButton + R"("}, {"wait": 700})", {"ads.standin.show=silent"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both rows use the same temporary folder. Without this the second row would add its
        // request to the first one's file and count 2, and would start from the first row's saves.
        fs::remove_all(Data());
        ASSERT_EQ(Run(row.steps, row.sets), 0) << stderrText;
        EXPECT_EQ(Count("ADS_REWARD_REQUEST"), 1);
        EXPECT_EQ(Count("ADS_REWARD_SKIP"), 1);
        // TearDown runs once, after both rows, so the state has to be reset here between the two
        // games.
        KFramework::ProcessState::ResetForTests();
    }
}

// The request is still logged when there is nothing to show, and only the impression is absent.
// The popup is recognised by its path, not by its words.
TEST_F(AdsEndToEnd, WithoutRewardedFillTheGameSaysNoRewardAds) {
    ASSERT_EQ(Run(R"({"click": ")" + kAdButton + R"("}, {"waitFor": "[@CanvasManager]/UI/Popup/MessagePopup", "timeout": 200},
                     {"wait": 30})",
                  {"ads.standin.fill.rewarded=false"}),
              0)
        << stderrText;
    EXPECT_EQ(Count("ADS_REWARD_REQUEST"), 1);
    EXPECT_EQ(Count("ADS_REWARD_IMPRESSION"), 0);
}

} // namespace
