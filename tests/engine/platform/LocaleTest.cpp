/*
 * Checks how DesktopLocale derives a system language and a region code from environment variables
 * and settings. Each table row supplies a made-up environment and settings; the parameterised test
 * builds a locale whose lookup reads that map instead of the process environment, then compares
 * both answers. A final test makes the scripted double fail on demand.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/platform/Locale.h"
#include "engine/platform/Settings.h"
#include "support/CaseNames.h"

using namespace engine;

namespace {

using kftest::operator<<;

struct LocaleCase {
    const char* name;
    std::map<std::string, std::string> env;
    Json settings;
    eSystemLanguage language;
    // Empty when the environment and the settings name no region, as with "zh" or "C".
    std::optional<std::string> region;
};

class DesktopLocaleTable : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(DesktopLocaleTable, ReadsTheEnvironmentAndTheOverrides) {
    const LocaleCase& c = GetParam();
    auto env = c.env;
    // A missing name gives nullptr, as getenv does, which keeps "unset" apart from "set but
    // empty". The returned pointer leads into the lambda's own copy of the map, so it stays valid
    // as long as that copy lives.
    DesktopLocale locale(std::make_shared<Settings>(c.settings), [env](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(locale.SystemLanguage(), c.language) << SystemLanguageName(locale.SystemLanguage());
    EXPECT_EQ(locale.RegionCode(), c.region);
}

// For Chinese the region picks the script: CN and SG give Simplified, TW, HK and MO Traditional,
// and a bare "zh" stays undecided. The two overrides act separately: region "us" over zh_CN comes
// back as "US" in upper case, yet the language remains Simplified Chinese.
INSTANTIATE_TEST_SUITE_P(
    Environments, DesktopLocaleTable,
    ::testing::Values(
        LocaleCase{"lc_all_over_lang", {{"LC_ALL", "zh_TW.UTF-8"}, {"LANG", "en_US.UTF-8"}}, Json::object(),
                   eSystemLanguage::ChineseTraditional, "TW"},
        LocaleCase{"lc_messages_over_lang", {{"LC_MESSAGES", "de_DE"}, {"LANG", "en_US"}}, Json::object(),
                   eSystemLanguage::Other, "DE"},
        LocaleCase{"an_empty_lc_all_is_skipped", {{"LC_ALL", ""}, {"LANG", "en_GB.UTF-8"}}, Json::object(),
                   eSystemLanguage::English, "GB"},
        LocaleCase{"zh_cn_utf8", {{"LANG", "zh_CN.UTF-8"}}, Json::object(), eSystemLanguage::ChineseSimplified, "CN"},
        LocaleCase{"zh_sg", {{"LANG", "zh_SG"}}, Json::object(), eSystemLanguage::ChineseSimplified, "SG"},
        LocaleCase{"zh_hk", {{"LANG", "zh_HK"}}, Json::object(), eSystemLanguage::ChineseTraditional, "HK"},
        LocaleCase{"zh_mo_with_modifier", {{"LANG", "zh_MO.UTF-8@euro"}}, Json::object(),
                   eSystemLanguage::ChineseTraditional, "MO"},
        LocaleCase{"bare_zh", {{"LANG", "zh"}}, Json::object(), eSystemLanguage::Chinese, std::nullopt},
        LocaleCase{"c_locale", {{"LANG", "C"}}, Json::object(), eSystemLanguage::English, std::nullopt},
        LocaleCase{"c_utf8", {{"LC_ALL", "C.UTF-8"}}, Json::object(), eSystemLanguage::English, std::nullopt},
        LocaleCase{"nothing_set", {}, Json::object(), eSystemLanguage::Unknown, std::nullopt},
        LocaleCase{"language_override", {{"LANG", "en_US.UTF-8"}}, Json{{"device", {{"language", "zh"}}}},
                   eSystemLanguage::Chinese, "US"},
        LocaleCase{"region_override", {{"LANG", "zh_CN.UTF-8"}}, Json{{"device", {{"region", "us"}}}},
                   eSystemLanguage::ChineseSimplified, "US"},
        LocaleCase{"both_overrides_differ", {}, Json{{"device", {{"language", "en"}, {"region", "TW"}}}},
                   eSystemLanguage::English, "TW"}),
    kftest::CaseName());

TEST(ScriptedLocaleTest, CanFailToReadTheRegion) {
    ScriptedLocale locale;
    EXPECT_EQ(locale.RegionCode(), "US");
    // Makes the same call throw, so that callers' error handling can be exercised.
    locale.regionFails = true;
    EXPECT_THROW(locale.RegionCode(), std::runtime_error);
}

} // namespace
