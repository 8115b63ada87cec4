/*
 * Runs App inside the test process and judges it by its exit code, its output and the files it
 * leaves. The fixture gives each test a folder of its own and puts the asset root back afterwards,
 * because all the runs share one process. Tests that must act in the middle of a run hook
 * SetBeforeFrame and raise SIGTERM, which the app answers with a normal quit.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include <csignal>

#include <unistd.h>

#include "app/App.h"
#include "boot/StartupErrorScreen.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "data/record/GameData.h"
#include "engine/data/Json.h"
#include "engine/data/Resources.h"
#include "engine/platform/QuitSignals.h"
#include "framework/save/SaveGameManager.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time apart, and the test's name
        // keeps the tests of one program apart.
        root = fs::temp_directory_path() / ("kfight-app-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder of the same name may remain from an earlier run.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override {
        // A run with --assets may have pointed the resources at a folder that is deleted on the
        // next line.
        engine::Resources::SetRoot(std::getenv("KF_ASSETS_DIR") ? std::getenv("KF_ASSETS_DIR") : "assets");
        fs::remove_all(root);
    }
    static int Run(std::vector<std::string> args) {
        std::string error;
        auto cl = CommandLine::Parse(args, &error);
        EXPECT_TRUE(cl) << error;
        // -1 stands for a command line that did not parse, distinct from the 0 and 1 that the
        // tests expect from App.
        return cl ? App(*cl).Run() : -1;
    }
    fs::path root;
};

TEST_F(AppTest, ValidateReportsABrokenFileAndFails) {
    fs::create_directories(root / "assets/DataTable");
    // The doubled comma makes the file invalid JSON. The unnamed stream closes at the end of the
    // statement, so the file is complete before it is validated.
    std::ofstream(root / "assets/DataTable/Broken.json") << "{ \"records\": [1, 2,, ] }";
    ::testing::internal::CaptureStdout();
    int rc = Run({"--validate", "--assets", (root / "assets").string()});
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, 1);
    EXPECT_NE(out.find("Broken.json"), std::string::npos) << out;
}

// 400,000 faults print a bounded list and the count, with the bytes of broken files escaped.
TEST_F(AppTest, ValidationPrintsABoundedListAndACount) {
    std::vector<std::string> errors;
    for (int i = 0; i < 400000; ++i) errors.push_back("assets/DataTable/Big.json: $.records[" + std::to_string(i) + "]: bad");
    // Puts two raw bytes, 0x01 and 0xff, into the second message; the printed line must show them
    // as the eight characters of their escapes.
    errors[1] = "assets/X.json: $: last read: '\x01\xff'";
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(App::ReportValidation(errors, out), 1);
    // A stream that was written to must be repositioned before it is read.
    std::rewind(out);
    std::vector<std::string> lines;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, out)) lines.emplace_back(buf);
    std::fclose(out);
    ASSERT_EQ(lines.size(), App::kMaxListedErrors + 2);
    EXPECT_EQ(lines[0], errors[0] + "\n");
    EXPECT_EQ(lines[1], "assets/X.json: $: last read: '\\x01\\xff'\n");
    EXPECT_EQ(lines[App::kMaxListedErrors], "kfight: ... and 399800 more not listed\n");
    EXPECT_EQ(lines.back(), "kfight: 400000 errors\n");
}

TEST_F(AppTest, HeadlessRunUsesTheGivenDataFolderAndWritesAScreenshot) {
    const fs::path data = root / "data";
    const fs::path shot = root / "frame.png";
    EXPECT_EQ(Run({"--headless", "--frames", "3", "--data-dir", data.string(), "--screenshot", shot.string(), "--size",
                   "320x180"}),
              0);
    EXPECT_TRUE(fs::exists(data / "kfight.log"));
    // file_size throws when the file is missing, so a run without a screenshot fails here as well.
    EXPECT_GT(fs::file_size(shot), 0u);
}

// SIGTERM is a quit: the save at that moment holds what changed a frame before, long before any auto-save.
TEST_F(AppTest, ASigtermEndsTheRunWithTheQuitSave) {
    const fs::path data = root / "data";
    std::string error;
    auto cl = CommandLine::Parse({"--headless", "--data-dir", data.string()}, &error);
    ASSERT_TRUE(cl) << error;
    App app(*cl);
    // -1 means that the hook never reached that point.
    int changedAt = -1, lastFrame = -1;
    app.SetBeforeFrame([&](engine::Engine&, int frame) {
        lastFrame = frame;
        if (frame == 20) {
            GameData::I()->AddSoftCurrency(4321, "test", false);
            changedAt = frame;
            // raise returns only after the handler has run, so the signal is already noted when
            // this frame's hook ends. No hook call for frame 21 may follow.
            std::raise(SIGTERM);
        }
    });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(changedAt, 20);
    EXPECT_EQ(lastFrame, 20) << "the signal ended the run at once";
    EXPECT_EQ(engine::QuitSignals::Received(), 0) << "the run put the default handlers back";

    const engine::Json prefs = engine::Json::parse(kftest::ReadText(data / "prefs.json"));
    const std::string id = prefs["didu"].get<std::string>();
    std::string text = kftest::ReadText(data / KFramework::SaveGameManager::MANDATORY_SAVE_NAME);
    // The save is XORed with the device id, repeated over its length. Applying the same XOR again
    // gives the plain text back, and the id comes from the prefs.json that the run wrote.
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(text[i] ^ id[i % id.size()]);
    const engine::Json set = engine::Json::parse(text);
    // Each value is itself JSON kept as a string, so it needs a second parse. Keys and values
    // match by position, which is why index 1 is used for both.
    const engine::Json record = engine::Json::parse(set["_values"][1].get<std::string>());
    EXPECT_EQ(set["_keys"][1], "SaveGameData");
    EXPECT_EQ(record["SoftCurrency"], 4321);
    EXPECT_NE(kftest::ReadText(data / "kfight.log").find("SIGTERM received; quitting with the quit save"), std::string::npos);
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // Only the pointer to the name is kept, so it must outlive the object, as a literal does. The
    // old value is copied, because setenv may invalidate what getenv returned.
    ScopedEnv(const char* name, const char* value) : mName(name) {
        if (const char* old = std::getenv(name)) mOld = old;
        ::setenv(name, value, 1);
    }
    // A variable that was not set is removed again, which is different from setting it to an empty
    // text.
    ~ScopedEnv() {
        if (mOld) ::setenv(mName, mOld->c_str(), 1);
        else ::unsetenv(mName);
    }
    // A copy would put the old value back a second time, and possibly too early.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* mName;
    std::optional<std::string> mOld;
};

// In the window a data folder the game cannot use is shown on the error panel, and the run ends with 1. A
// regular file stands where the folder should be: unlike permission bits, that stops root too.
TEST_F(AppTest, AnUnwritableFolderIsShownOnTheErrorPanelInTheWindow) {
    const std::string folder = (root / "data").string();
    std::ofstream(folder) << "not a folder";
    // No real window or sound card: a real video driver may not be there, and its libraries leak at exit.
    ScopedEnv video("SDL_VIDEODRIVER", "dummy");
    // Both variables are set before the App is made and, being declared earlier, are put back only
    // after it is destroyed.
    ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
    std::string error;
    auto cl = CommandLine::Parse({"--data-dir", folder, "--size", "320x180"}, &error);
    ASSERT_TRUE(cl) << error;
    App app(*cl);
    std::string shown;
    int lastFrame = -1;
    app.SetBeforeFrame([&](engine::Engine&, int frame) {
        lastFrame = frame;
        // Frames 0 and 1 pass untouched. At frame 2 the signal is raised whether or not the panel
        // was found, so a missing panel leaves the text empty and fails the checks below instead
        // of running on.
        if (frame < 2) return;
        if (engine::GameObject* panel = StartupErrorScreen::Find())
            shown = panel->Find("Message")->GetComponent<engine::ui::Text>()->text;
        std::raise(SIGTERM);
    });
    ::testing::internal::CaptureStderr();
    // The quit signal does not turn the failed start into a success: the result is still 1.
    EXPECT_EQ(app.Run(), 1);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(lastFrame, 2) << "the panel's window ran until the quit";
    EXPECT_NE(shown.find("The game cannot keep its saves."), std::string::npos) << shown;
    EXPECT_NE(shown.find(folder + " is a file, not a folder"), std::string::npos) << shown;
    EXPECT_NE(said.find("kfight: the data folder " + folder + " is a file, not a folder"), std::string::npos) << said;
    EXPECT_EQ(kftest::ReadText(folder), "not a folder") << "the file in the way is left alone";
}

TEST_F(AppTest, HeadlessRunWhoseStartUpFailsExitsNonZero) {
    // An assets folder with nothing in it: the launch screen cannot be built.
    fs::create_directories(root / "assets");
    // The frame limit ends the run even if the start-up were to succeed, so the 1 has to come from
    // the failure.
    EXPECT_EQ(Run({"--headless", "--frames", "30", "--data-dir", (root / "data").string(), "--assets",
                   (root / "assets").string()}),
              1);
}

} // namespace
