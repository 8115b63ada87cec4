#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/App.h"
#include "engine/data/Resources.h"

namespace fs = std::filesystem;

namespace {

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

TEST_F(AppTest, HeadlessRunWhoseStartUpFailsExitsNonZero) {
    // An assets folder with nothing in it: the launch screen cannot be built.
    fs::create_directories(root / "assets");
    EXPECT_EQ(Run({"--headless", "--frames", "30", "--data-dir", (root / "data").string(), "--assets",
                   (root / "assets").string()}),
              1);
}

} // namespace
