/*
 * Feeds argument lists straight to CommandLine::Parse without running a game. A good list gives a
 * result whose fields are compared, and a bad one gives an empty result and a message in the error
 * string. The last test pins the exact wording.
 */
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
    // The seed is optional, and value() throws if the flag was not taken.
    EXPECT_EQ(cl->seed.value(), 42u);
    EXPECT_EQ(cl->dataDir, "/tmp/x");
    EXPECT_EQ(cl->screenshot, "a.png");
    EXPECT_EQ(cl->width, 800);
    EXPECT_EQ(cl->height, 600);
    // Settings are kept as the raw key=value text, not split.
    EXPECT_EQ(cl->settings, std::vector<std::string>{"offline=true"});
    EXPECT_TRUE(cl->debug);
    EXPECT_EQ(cl->inputScript, "s.json");
}

TEST(CommandLineTest, RejectsBadInputWithAMessage) {
    // The screenshot and the input script are refused here without --headless, while the test
    // above accepts them with it. 10x10 is well formed, so it is refused for its size, unlike 800,
    // which lacks the second number.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"}, {"--frames", "-3"}, {"--frames", "12x"}, {"--seed", "abc"}, {"--size", "10x10"},
        {"--size", "800"}, {"--set", "novalue"}, {"--set", "=x"}, {"--set", "a..b=1"}, {"--whatever"},
        {"--screenshot", "a.png"}, {"--data-dir", ""}, {"--frames", "99999999999"},
        {"--input-script", "s.json"}, {"--headless", "--input-script"}};
    for (const auto& args : bad) {
        std::string err;
        EXPECT_FALSE(CommandLine::Parse(args, &err)) << args[0];
        EXPECT_FALSE(err.empty()) << args[0];
    }
}

TEST(CommandLineTest, SaysWhatIsWrong) {
    // The limit is the largest 32-bit signed number. -99999999999 is out of range too, but must
    // get the message about negative numbers, not the one about size.
    struct Case {
        std::vector<std::string> args;
        const char* said;
    } cases[] = {
        {{"--frames", "99999999999"}, "--frames 99999999999 is too large (at most 2147483647)"},
        {{"--frames", "-99999999999"}, "--frames needs a whole number >= 0"},
        {{"--set", "=x"}, "--set '=x': a setting override is key=value"},
        {{"--set", "a..b=1"}, "--set 'a..b=1': a setting key is dotted names, none of them empty"},
    };
    for (const auto& c : cases) {
        std::string err;
        EXPECT_FALSE(CommandLine::Parse(c.args, &err));
        EXPECT_EQ(err, c.said);
    }
    // A key the game does not read is no usage error (the run warns about it).
    std::string err;
    EXPECT_TRUE(CommandLine::Parse({"--set", "colliders=true"}, &err)) << err;
    // Every hint of the usage text names a run that ends.
    EXPECT_NE(CommandLine::Usage().find("--headless --frames 900"), std::string::npos);
}

} // namespace
