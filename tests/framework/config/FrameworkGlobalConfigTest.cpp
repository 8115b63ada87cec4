/*
 * Covers the global configuration: recognising a tester by network address, looking up app ids,
 * loading the shipped asset and choosing a platform text. The tester verdict is static and
 * outlives the config object that produced it, so the parameterised test calls CheckTester twice
 * to show that the first completed check is final. Address lookups go through the fake platform,
 * which can also be told to throw.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "framework/FrameworkTestEnv.h"
#include "framework/config/FrameworkGlobalConfig.h"
#include "framework/config/PlatformString.h"
#include "support/CaseNames.h"

using KFramework::FrameworkGlobalConfig;

namespace {

using kftest::operator<<; // cases print as their names

class ConfigTest : public kftest::FrameworkTest {};

struct TesterCase {
    const char* label;
    // No value means that no fragments are configured, which is different from fragments that
    // match nothing.
    std::optional<std::vector<std::string>> fragments;
    std::vector<std::string> addresses;
    // Makes the first lookup throw. The addresses would match in that case, so only the failure
    // can explain a negative result.
    bool lookupThrows;
    bool expectTester;
};

class TesterCheck : public ConfigTest, public ::testing::WithParamInterface<TesterCase> {};

TEST_P(TesterCheck, MarksATesterByAddressFragmentOncePerProcess) {
    const TesterCase& c = GetParam();
    FrameworkGlobalConfig config;
    config._TesterLocalAddress = c.fragments;
    platform->addresses = c.addresses;
    platform->addressLookupThrows = c.lookupThrows;
    config.CheckTester();
    EXPECT_EQ(FrameworkGlobalConfig::IsTester(), c.expectTester);

    // Later calls change nothing once a check has run, even with other addresses.
    platform->addressLookupThrows = false;
    // The new addresses would turn the verdict round if they were looked at: a tester gets one
    // that matches no fragment, a non-tester one that matches. For the LookupFails case the lookup
    // now works, yet the result stays false, so a failed lookup counts as a check that has run.
    platform->addresses = c.expectTester ? std::vector<std::string>{"8.8.8.8"} : std::vector<std::string>{"10.77.0.9"};
    config.CheckTester();
    if (c.fragments) {
        EXPECT_EQ(FrameworkGlobalConfig::IsTester(), c.expectTester);
    } else {
        EXPECT_FALSE(FrameworkGlobalConfig::IsTester()) << "no fragments: nothing to check against";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TesterCheck,
    ::testing::Values(TesterCase{"FragmentInAnAddress", std::vector<std::string>{"192.168.77."}, {"127.0.0.1", "192.168.77.14"}, false, true},
                      TesterCase{"LaterFragmentMatches", std::vector<std::string>{"10.99.", "10.77."}, {"10.77.3.1"}, false, true},
                      TesterCase{"NoMatch", std::vector<std::string>{"10.77."}, {"192.168.1.4"}, false, false},
                      TesterCase{"LookupFails", std::vector<std::string>{"10.77."}, {"10.77.3.1"}, true, false},
                      TesterCase{"NoFragments", std::nullopt, {"10.77.3.1"}, false, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ConfigTest, AppIdIsTheFirstExactPackageMatch) {
    FrameworkGlobalConfig config;
    // The duplicate package shows that the first entry wins. The shorter third name shows that a
    // common beginning is not a match, and the lookup below with capitals that case matters.
    config._iOSAppIds = {{"org.kfight.game", "111"}, {"org.kfight.game", "222"}, {"org.kfight", "333"}};
    EXPECT_EQ(config.GetiOSAppId("org.kfight.game"), "111");
    EXPECT_EQ(config.GetiOSAppId("org.kfight"), "333");
    EXPECT_EQ(config.GetiOSAppId("org.kfight.GAME"), "");
    EXPECT_EQ(FrameworkGlobalConfig().GetiOSAppId("org.kfight.game"), "");
}

TEST_F(ConfigTest, TheShippedAssetLoads) {
    engine::LogCapture log;
    auto config = FrameworkGlobalConfig::Load();
    // The message falls back to empty text when nothing was logged, since front() needs at least
    // one error.
    ASSERT_NE(config, nullptr) << (log.Errors().empty() ? "" : log.Errors().front());
    // An ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(config->AdsConfig(), nullptr);
    EXPECT_EQ(config->AdsConfig()->Platform().AppId, "kfight-standin");
    EXPECT_EQ(config->_AdsConfigVIP, nullptr);
    EXPECT_TRUE(config->_TesterLocalAddress.has_value());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

    auto custom = std::make_shared<BaseAdapterConfig>();
    // The second argument is the VIP configuration; with null there, AdsConfig() hands back the
    // very object passed first.
    FrameworkGlobalConfig made(custom, nullptr);
    EXPECT_EQ(made.AdsConfig(), custom);
}

TEST_F(ConfigTest, PlatformStringReadsTheAndroidText) {
    KFramework::PlatformString s;
    // Three different texts, so the result shows which field was read and that the copy took it
    // along.
    s.win32 = "w";
    s.android = "a";
    s.ios = "i";
    KFramework::PlatformString copy(s);
    EXPECT_EQ(copy.getString(), "a");
}

} // namespace
