#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

TEST(CommandLineTest, ParsesEveryFlag) {
    std::string err;
    auto cl = CommandLine::Parse({"--headless", "--frames", "120", "--seed", "42", "--data-dir", "/tmp/x", "--screenshot",
                                  "a.png", "--size", "800x600", "--set", "offline=true", "--debug", "--input-script", "s.json"},
                                 &err);
    ASSERT_TRUE(cl) << err;
    EXPECT_TRUE(cl->headless);
    EXPECT_EQ(cl->frames, 120);
    EXPECT_EQ(cl->seed.value(), 42u);
    EXPECT_EQ(cl->dataDir, "/tmp/x");
    EXPECT_EQ(cl->screenshot, "a.png");
    EXPECT_EQ(cl->width, 800);
    EXPECT_EQ(cl->height, 600);
    EXPECT_EQ(cl->settings, std::vector<std::string>{"offline=true"});
    EXPECT_TRUE(cl->debug);
    EXPECT_EQ(cl->inputScript, "s.json");
}

TEST(CommandLineTest, RejectsBadInputWithAMessage) {
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"}, {"--frames", "-3"}, {"--frames", "12x"}, {"--seed", "abc"}, {"--size", "10x10"},
        {"--size", "800"}, {"--set", "novalue"}, {"--whatever"}, {"--screenshot", "a.png"}, {"--data-dir", ""},
        {"--input-script", "s.json"}, {"--headless", "--input-script"}};
    for (const auto& args : bad) {
        std::string err;
        EXPECT_FALSE(CommandLine::Parse(args, &err)) << args[0];
        EXPECT_FALSE(err.empty()) << args[0];
    }
}

} // namespace
