// A writer process is killed (SIGKILL) at random moments while it saves in a loop; after every kill the
// save must load as the last or the previous completed state, never as defaults and never with an error.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "framework/FrameworkTestEnv.h"
#include "framework/save/SaveGameManager.h"
#include "framework/save/SaveTestBlocks.h"

using KFramework::SaveGameManager;
using namespace kftest;

namespace {

// A few KB per block, all derived from the state number, so a mixed or torn set is caught.
std::string Payload(int64_t state, int block) {
    std::string s;
    s.reserve(3000);
    for (int i = 0; s.size() < 3000; ++i) s += std::to_string(state * 7919 + block * 104729 + i) + ",";
    return s;
}

class SaveCrashTest : public kftest::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        for (int i = 0; i < 4; ++i) {
            blocks[i] = TestBlock(keys[i]);
            blocks[i].RegisterSaveData();
        }
    }
    void SetState(int64_t state) {
        for (int i = 0; i < 4; ++i) {
            blocks[i].record.name = Payload(state, i);
            blocks[i].record.items = {{"state", static_cast<int>(state)}};
            blocks[i].Change(static_cast<int>(state));
        }
    }
    // The state all four blocks agree on, or -1.
    int64_t LoadedState() {
        for (auto& b : blocks) b.received.clear();
        SaveGameManager::I().Load(true, false, true);
        const int64_t state = blocks[0].record.counter;
        for (int i = 0; i < 4; ++i) {
            if (blocks[i].received.size() != 1 || blocks[i].received[0].empty()) return -1;
            if (blocks[i].record.counter != state || blocks[i].record.name != Payload(state, i)) return -1;
        }
        return state;
    }

    [[noreturn]] void RunWriter(int64_t start, int pipeOut, uint32_t seed) {
        std::mt19937 rng(seed);
        for (int64_t state = start + 1;; ++state) {
            SetState(state);
            if (!SaveGameManager::I().Save(true, false, rng() % 2 == 0)) _exit(3);
            if (write(pipeOut, &state, sizeof state) != static_cast<ssize_t>(sizeof state)) _exit(4);
        }
    }

    const char* keys[4] = {"remote_config", "SaveGameData", "dailyreward", "ads"};
    TestBlock blocks[4];
};

TEST_F(SaveCrashTest, KilledWriterLeavesTheLastOrThePreviousSave) {
    constexpr int Kills = 200;
    SetState(0);
    ASSERT_TRUE(SaveGameManager::I().Save(true, false, true));

    // Kills land within the next two saves after the writer has one behind it (its first save after the
    // fork is slow while the process copies its pages, and is not where the interest lies).
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) {
        SetState(0);
        SaveGameManager::I().Save(true, false, true);
    }
    const auto saveMicros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count() / 5;
    const int maxDelay = static_cast<int>(std::clamp<int64_t>(saveMicros * 2, 200, 20000));

    std::mt19937 rng(20240601);
    std::uniform_int_distribution<int> delay(0, maxDelay);
    int64_t current = 0;
    int sawNewer = 0;
    for (int kill = 0; kill < Kills; ++kill) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            RunWriter(current, fds[1], static_cast<uint32_t>(kill));
        }
        close(fds[1]);
        int64_t lastReported = current, n = 0;
        pollfd wait{fds[0], POLLIN, 0};
        const bool started = poll(&wait, 1, 10000) == 1 && read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n);
        if (started) lastReported = n;
        std::this_thread::sleep_for(std::chrono::microseconds(delay(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(started) << "the writer completed no save within 10 s";
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);

        while (read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) lastReported = n;
        close(fds[0]);

        engine::LogCapture log;
        const int64_t loaded = LoadedState();
        ASSERT_GE(loaded, 0) << "kill " << kill << ": defaults or a torn set";
        ASSERT_TRUE(loaded == lastReported || loaded == lastReported + 1)
            << "kill " << kill << ": loaded " << loaded << ", last completed " << lastReported;
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 0) << "kill " << kill;
        if (loaded == lastReported + 1) ++sawNewer;
        current = loaded;
    }
    RecordProperty("kills", Kills);
    RecordProperty("finalState", static_cast<int>(current));
    RecordProperty("killedAfterWriteBeforeReport", sawNewer);
    EXPECT_GT(current, 0) << "the writer never completed a save";
}

} // namespace
