#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <csignal>

#include "app/App.h"
#include "data/record/GameData.h"
#include "engine/data/Json.h"
#include "engine/data/Resources.h"
#include "engine/platform/QuitSignals.h"
#include "framework/save/SaveGameManager.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("kfight-app-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override {
        engine::Resources::SetRoot(std::getenv("KF_ASSETS_DIR") ? std::getenv("KF_ASSETS_DIR") : "assets");
        fs::remove_all(root);
    }
    static int Run(std::vector<std::string> args) {
        std::string error;
        auto cl = CommandLine::Parse(args, &error);
        EXPECT_TRUE(cl) << error;
        return cl ? App(*cl).Run() : -1;
    }
    fs::path root;
};

TEST_F(AppTest, ValidateReportsABrokenFileAndFails) {
    fs::create_directories(root / "assets/DataTable");
    std::ofstream(root / "assets/DataTable/Broken.json") << "{ \"records\": [1, 2,, ] }";
    ::testing::internal::CaptureStdout();
    int rc = Run({"--validate", "--assets", (root / "assets").string()});
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, 1);
    EXPECT_NE(out.find("Broken.json"), std::string::npos) << out;
}

TEST_F(AppTest, HeadlessRunUsesTheGivenDataFolderAndWritesAScreenshot) {
    const fs::path data = root / "data";
    const fs::path shot = root / "frame.png";
    EXPECT_EQ(Run({"--headless", "--frames", "3", "--data-dir", data.string(), "--screenshot", shot.string(), "--size",
                   "320x180"}),
              0);
    EXPECT_TRUE(fs::exists(data / "kfight.log"));
    EXPECT_GT(fs::file_size(shot), 0u);
}

// SIGTERM is a quit: the save at that moment holds what changed a frame before, long before any auto-save.
TEST_F(AppTest, ASigtermEndsTheRunWithTheQuitSave) {
    const fs::path data = root / "data";
    std::string error;
    auto cl = CommandLine::Parse({"--headless", "--data-dir", data.string()}, &error);
    ASSERT_TRUE(cl) << error;
    App app(*cl);
    int changedAt = -1, lastFrame = -1;
    app.SetBeforeFrame([&](engine::Engine&, int frame) {
        lastFrame = frame;
        if (frame == 20) {
            GameData::I()->AddSoftCurrency(4321, "test", false);
            changedAt = frame;
            std::raise(SIGTERM);
        }
    });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(changedAt, 20);
    EXPECT_EQ(lastFrame, 20) << "the signal ended the run at once";
    EXPECT_EQ(engine::QuitSignals::Received(), 0) << "the run put the default handlers back";

    const engine::Json prefs = engine::Json::parse(ReadText(data / "prefs.json"));
    const std::string id = prefs["didu"].get<std::string>();
    std::string text = ReadText(data / KFramework::SaveGameManager::MANDATORY_SAVE_NAME);
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(text[i] ^ id[i % id.size()]);
    const engine::Json set = engine::Json::parse(text);
    const engine::Json record = engine::Json::parse(set["_values"][1].get<std::string>());
    EXPECT_EQ(set["_keys"][1], "SaveGameData");
    EXPECT_EQ(record["SoftCurrency"], 4321);
    EXPECT_NE(ReadText(data / "kfight.log").find("SIGTERM received; quitting with the quit save"), std::string::npos);
}

TEST_F(AppTest, HeadlessRunWhoseStartUpFailsExitsNonZero) {
    // An assets folder with nothing in it: the launch screen cannot be built.
    fs::create_directories(root / "assets");
    EXPECT_EQ(Run({"--headless", "--frames", "30", "--data-dir", (root / "data").string(), "--assets",
                   (root / "assets").string()}),
              1);
}

} // namespace
