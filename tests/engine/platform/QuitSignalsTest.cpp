#include <gtest/gtest.h>

#include <csignal>

#include "engine/platform/QuitSignals.h"

using namespace engine;

namespace {

class QuitSignalsTest : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override { QuitSignals::Uninstall(); }
};

// The handler only notes the signal: the frame loop turns it into a quit.
TEST_P(QuitSignalsTest, ASignalIsNotedNotObeyed) {
    QuitSignals::Install();
    EXPECT_EQ(QuitSignals::Received(), 0);
    std::raise(GetParam());
    EXPECT_EQ(QuitSignals::Received(), GetParam());
    EXPECT_STRNE(QuitSignals::Name(GetParam()), "a signal");
    QuitSignals::Uninstall();
    EXPECT_EQ(QuitSignals::Received(), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignalsTest, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(QuitSignals::Name(info.param)).substr(3); });

// A second signal during the quit takes the default action: a stuck quit can still be stopped.
TEST(QuitSignalsDeathTest, ASecondSignalEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            QuitSignals::Install();
            std::raise(SIGTERM);
            std::raise(SIGTERM);
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "");
}

} // namespace
