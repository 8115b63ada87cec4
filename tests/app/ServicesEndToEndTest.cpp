// The whole game on the desktop's own services over a fresh data folder: analytics land in analytics.jsonl,
// the remote configuration comes from the files, and nothing secret reaches a log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "app/App.h"
#include "boot/GameBoot.h"
#include "framework/ProcessState.h"
#include "boot/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/data/Resources.h"
#include "engine/platform/PlatformServices.h"
#include "services/remote/GameRemoteConfigSingleton.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Runs the app, one or more times per test, on one data folder and reads the results back from the
// files in it.
class ServicesEndToEnd : public ::testing::Test {
protected:
    void TearDown() override { KFramework::ProcessState::ResetForTests(); }
    int Run(std::vector<std::string> args) {
        // The folder stays the same within a test, so a second Run starts on the files of the
        // first.
        std::vector<std::string> all{"--headless", "--data-dir", Data()};
        all.insert(all.end(), args.begin(), args.end());
        std::string error;
        auto cl = CommandLine::Parse(all, &error);
        EXPECT_TRUE(cl) << error;
        return cl ? App(*cl).Run() : -1;
    }
    std::string Data() const { return folder.Path() + "/data"; }
    std::vector<engine::Json> Analytics() const {
        std::vector<engine::Json> lines;
        std::ifstream in(Data() + "/analytics.jsonl");
        // Each line is a JSON document of its own; parse throws on a damaged one, which fails the
        // test.
        for (std::string line; std::getline(in, line);) lines.push_back(engine::Json::parse(line));
        return lines;
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& l : Analytics()) n += l.value("name", "") == name ? 1 : 0;
        return n;
    }
    std::string Text(const std::string& file) const {
        std::ifstream in(file);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // The frame of the hub's push in the game's log, or -1.
    int HubFrame() const {
        std::smatch m;
        // The match refers into this string, so the text needs a named variable that lives until
        // the number is read.
        const std::string log = Text(Data() + "/kfight.log");
        return std::regex_search(log, m, std::regex("hub pushed at frame ([0-9]+)")) ? std::stoi(m[1]) : -1;
    }

    kftest::TempFolder folder;
};

TEST_F(ServicesEndToEnd, AFirstRunReplaysFirstLaunchWithTheCloudIdAndTheHubOpensOnTheFirstUpdate) {
    // At 60 frames a second this is three seconds, short of the seven-second fallback, so a hub in
    // this log was opened by the remote update.
    ASSERT_EQ(Run({"--frames", "180"}), 0);
    const auto lines = Analytics();
    const engine::Json* firstLaunch = nullptr;
    for (const auto& l : lines)
        if (l.value("name", "") == "FIRST_LAUNCH") firstLaunch = &l;
    ASSERT_NE(firstLaunch, nullptr);
    EXPECT_EQ((*firstLaunch)["source"], "cloud");
    EXPECT_TRUE((*firstLaunch)["params"].contains("trk_cloud_id"));
    EXPECT_EQ(Count("FIRST_LAUNCH_CLOUD"), 1);
    const int hub = HubFrame();
    ASSERT_GT(hub, 0);
    EXPECT_LT(hub, 7 * 60) << "the remote update brought the hub, not the 7-second fallback";

    // The second run works on the same folder, so the counts below cover both runs: still 1 means
    // the first launch was kept and not sent again.
    ASSERT_EQ(Run({"--frames", "180"}), 0);
    EXPECT_EQ(Count("FIRST_LAUNCH"), 1) << "a second run sends none";
    EXPECT_EQ(Count("FIRST_LAUNCH_CLOUD"), 1);
}

TEST_F(ServicesEndToEnd, ARemoteFileTurnsTheBattleBannerOffForTheRun) {
    fs::create_directories(Data());
    // The file must be in place before the services are installed and the game starts, as the
    // configuration is taken from it.
    std::ofstream(Data() + "/remote_config.json") << R"({"Banner_ingame": "off"})";
    // Builds the engine here instead of going through App, so the configuration can be queried
    // while the game is still alive.
    engine::Engine engine;
    engine::PlatformOptions options;
    options.dataDir = Data();
    options.logToFile = false;
    ASSERT_TRUE(engine::PlatformServices::InstallDesktop(engine, options));
    engine::GameObject* root = GameBoot::Start(engine);
    GameManager* manager = root->GetComponent<GameManager>();
    ASSERT_TRUE(engine.RunUntil([&] { return manager->Inited(); }, 7 * 60));
    EXPECT_FALSE(GameRemoteConfigSingleton::I()->canShowBannerInBattle);
    // The file does not mention this setting, and it remains on: the banner entry turned off
    // nothing else.
    EXPECT_TRUE(GameRemoteConfigSingleton::I()->canNewRuleChangeDifficult);
}

TEST_F(ServicesEndToEnd, KeysAndAddressesNeverReachTheLogs) {
    ::testing::internal::CaptureStderr();
    // The same marker, kfSECRET, is planted in a key and in two addresses, so a single search per
    // output finds a leak of any of them. The short timeout keeps the remote configuration request
    // from holding up the run.
    ASSERT_EQ(Run({"--frames", "120", "--set", "keys.attribution=kfSECRETkey0000000000", "--set",
                   "endpoints.collector=http://127.0.0.1:9/kfSECRETcollector", "--set", "tracking.collector_prefix=127.",
                   "--set", "endpoints.remote_config=http://127.0.0.1:9/kfSECRETconfig", "--set",
                   "remote_config.timeout_seconds=0.2"}),
              0);
    const std::string err = ::testing::internal::GetCapturedStderr();
    const std::string log = Text(Data() + "/kfight.log");
    const std::string analytics = Text(Data() + "/analytics.jsonl");
    // Shows that the key was really put to use; without this, the search below would also pass if
    // attribution had not started.
    EXPECT_NE(analytics.find("\"attribution_id\""), std::string::npos) << "attribution started with the key";
    for (const std::string* text : {&err, &log, &analytics}) EXPECT_EQ(text->find("kfSECRET"), std::string::npos);
}

} // namespace
