// The real executable on real data folders: a damaged save, two games on one folder, a kill -9, quit
// signals, a folder it cannot write to.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/data/Json.h"
#include "framework/save/SaveGameManager.h"
#include "support/TempFolder.h"

// POSIX leaves this declaration to the program. It is passed on so that the child inherits the
// test's environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

const std::string Main = KFramework::SaveGameManager::MANDATORY_SAVE_NAME;
// Serves both as the device id written to the folder and as the key of the save files. The two
// must agree for the game to read a save made here.
const std::string Id = "5f0c2b1e-7a3d-4c2e-9b1f-2d3e4f5a6b7c";

// XOR undoes itself, so the same call both encodes and decodes. The 36-character id repeats, so
// byte 36 meets key[0] again. The key must not be empty, because its length is the divisor.
std::string Xor(std::string text, const std::string& key) {
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(text[i] ^ key[i % key.size()]);
    return text;
}

// A running kfight, its stderr in a file.
class Game {
public:
    Game(const std::vector<std::string>& args, const fs::path& errFile) {
        std::vector<std::string> all = {KF_GAME_BINARY};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // These pointers lead into the strings of the list above, which must not change until the
        // spawn is done. The list ends with a null, as exec needs.
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        // The file is truncated at each start, so games whose output is compared need separate
        // files.
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&mPid, argv[0], &actions, nullptr, argv.data(), environ) != 0) mPid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Game() {
        // kill with -1 would signal every process the user may reach, so a failed spawn must not
        // get past this test. A child still running after an early return from a test is killed
        // and then waited for, so that no zombie remains.
        if (mPid > 0 && !mDone) {
            ::kill(mPid, SIGKILL);
            Wait();
        }
    }
    bool Started() const { return mPid > 0; }
    pid_t Pid() const { return mPid; }
    // The exit status (-signal when killed by one).
    int Wait() {
        // Call it once only: after the child is collected its id may belong to another process,
        // which is why mDone keeps the destructor from killing it. An exit with 1 gives 1, and a
        // SIGKILL gives -9.
        int status = 0;
        ::waitpid(mPid, &status, 0);
        mDone = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }

private:
    pid_t mPid = -1;
    bool mDone = false;
};

// Waits (up to a minute: the machine may be busy) until the predicate holds.
template <class F> bool Eventually(F predicate) {
    // 600 tries 100 ms apart make the minute; the call after the loop checks once more after the
    // last sleep.
    for (int i = 0; i < 600; ++i) {
        if (predicate()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return predicate();
}

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        data = temp.Path() + "/data";
        fs::create_directories(data);
    }
    // Writes a set file of the four blocks with this record under name.
    void PutSet(const std::string& name, const std::string& record) {
        // Keys and values pair up by position, and each value is JSON text inside a string.
        engine::Json keys = engine::Json::array({"remote_config", "SaveGameData", "dailyreward", "ads"});
        engine::Json values = engine::Json::array({"{}", record, "{}", "{}"});
        engine::Json set = engine::Json::object();
        set["_keys"] = keys;
        set["_values"] = values;
        std::ofstream(data / name, std::ios::binary) << Xor(engine::DumpJson(set), Id);
    }
    void PutId() {
        std::ofstream(data / "prefs.json") << R"({"didu": ")" << Id << R"("})";
        std::ofstream(data / "device-id") << Id;
    }
    // SaveGameData as the main file now holds it.
    engine::Json SavedRecord() {
        const engine::Json set = engine::Json::parse(Xor(kftest::ReadText(data / Main), Id));
        // Searches by name, since the game may write the blocks in another order. The result is
        // null when the record is absent.
        for (size_t i = 0; i < set["_keys"].size(); ++i)
            if (set["_keys"][i] == "SaveGameData") return engine::Json::parse(set["_values"][i].get<std::string>());
        return nullptr;
    }
    std::string Log() const { return kftest::ReadText(data / "kfight.log"); }

    kftest::TempFolder temp;
    fs::path data;
};

TEST_F(EndToEnd, ADamagedMainFileGivesWayToTheBackupAndItsCoins) {
    PutId();
    // This text decodes and parses, but has no "_values", so the fault lies in the structure and
    // not in the encoding.
    std::ofstream(data / Main, std::ios::binary) << Xor(R"({"_keys":["SaveGameData"]})", Id); // not a whole set
    PutSet("_" + Main, R"({"SoftCurrency":1234,"HardCurrency":5})");
    Game game({"--headless", "--frames", "30", "--data-dir", data.string()}, temp.Path() + "/err.txt");
    ASSERT_TRUE(game.Started());
    EXPECT_EQ(game.Wait(), 0) << kftest::ReadText(temp.Path() + "/err.txt");
    // The quit save wrote what was loaded: the backup's coins.
    const engine::Json record = SavedRecord();
    ASSERT_TRUE(record.is_object());
    EXPECT_EQ(record["SoftCurrency"], 1234);
    EXPECT_EQ(record["HardCurrency"], 5);
    EXPECT_NE(Log().find("loaded the backup '_" + Main + "' because the main file"), std::string::npos) << Log();
    int aside = 0;
    // rfind with position 0 tests for a prefix. Exactly one match shows that the damaged file was
    // kept under a new name.
    for (const auto& e : fs::directory_iterator(data)) aside += e.path().filename().string().rfind(Main + ".unreadable.", 0) == 0;
    EXPECT_EQ(aside, 1);
}

TEST_F(EndToEnd, ASecondGameOnTheSameFolderExitsOneAndAKilledOneBlocksNothing) {
    // Without --frames the first game runs until it is killed.
    Game first({"--headless", "--data-dir", data.string()}, temp.Path() + "/first.txt");
    ASSERT_TRUE(first.Started());
    // The lock file begins with its holder's process id. Waiting for it makes sure that the first
    // game owns the folder before the second one tries.
    ASSERT_TRUE(Eventually([&] { return kftest::ReadText(data / "kfight.lock").find(std::to_string(first.Pid())) == 0; }));

    Game second({"--headless", "--frames", "5", "--data-dir", data.string()}, temp.Path() + "/second.txt");
    EXPECT_EQ(second.Wait(), 1);
    const std::string said = kftest::ReadText(temp.Path() + "/second.txt");
    EXPECT_NE(said.find("the data folder " + data.string() + " is in use by another kfight (process " +
                        std::to_string(first.Pid()) + ")"),
              std::string::npos)
        << said;

    ::kill(first.Pid(), SIGKILL);
    // Collecting the killed process first ensures that it is really gone when the third game
    // starts.
    EXPECT_EQ(first.Wait(), -SIGKILL);
    ASSERT_TRUE(fs::exists(data / "kfight.lock")) << "the stale lock file stays";
    Game third({"--headless", "--frames", "5", "--data-dir", data.string()}, temp.Path() + "/third.txt");
    EXPECT_EQ(third.Wait(), 0) << kftest::ReadText(temp.Path() + "/third.txt");
}

// The parameter is the signal number, so one test body serves all three signals.
class QuitSignal : public EndToEnd, public ::testing::WithParamInterface<int> {};

TEST_P(QuitSignal, EndsAHeadlessRunAsAQuitWithTheQuitSave) {
    PutId();
    PutSet(Main, R"({"SoftCurrency":77})");
    Game game({"--headless", "--data-dir", data.string()}, temp.Path() + "/err.txt");
    ASSERT_TRUE(game.Started());
    // Running, its saves loaded.
    ASSERT_TRUE(Eventually([&] { return Log().find("start-up: hub pushed") != std::string::npos; })) << Log();
    ::kill(game.Pid(), GetParam());
    // A signal that took its default action would give a negative number here, such as -15 for
    // SIGTERM.
    EXPECT_EQ(game.Wait(), 0) << "a quit, not a kill";
    const std::string name = GetParam() == SIGINT ? "SIGINT" : GetParam() == SIGTERM ? "SIGTERM" : "SIGHUP";
    EXPECT_NE(Log().find(name + " received; quitting with the quit save"), std::string::npos) << Log();
    // The quit ran: the comeback notification was scheduled and the save is whole and holds the coins.
    EXPECT_NE(kftest::ReadText(data / "notifications.jsonl").find("\"Comback\""), std::string::npos);
    EXPECT_EQ(SavedRecord()["SoftCurrency"], 77);
}

// Names the cases after their signals, where the default would be an index.
INSTANTIATE_TEST_SUITE_P(Signals, QuitSignal, ::testing::Values(SIGINT, SIGTERM, SIGHUP), [](const auto& info) {
    return info.param == SIGINT ? "SIGINT" : info.param == SIGTERM ? "SIGTERM" : "SIGHUP";
});

// The folder's place is under a regular file, so it cannot be made: that holds for root too.
TEST_F(EndToEnd, AFolderItCannotWriteToIsOneClearLineAndExitOne) {
    std::ofstream(temp.Path() + "/file") << "x";
    const std::string folder = temp.Path() + "/file/data";
    Game game({"--headless", "--frames", "30", "--data-dir", folder}, temp.Path() + "/err.txt");
    EXPECT_EQ(game.Wait(), 1);
    const std::string said = kftest::ReadText(temp.Path() + "/err.txt");
    EXPECT_NE(said.find("kfight: the data folder " + folder + " cannot be made (Not a directory)"), std::string::npos)
        << said;
    // Counting line ends catches repeated messages that the search above would let pass.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "one line, not one per failed save:\n" << said;
}

} // namespace
