/*
 * Feeds parsed JSON to RemoteConfigValidator::Check and compares the messages it leaves in the
 * caller's vector: first for values of the wrong kind, then for accepted ones, then for a root
 * that is no object. The file name is passed in as plain text and comes back at the front of each
 * message, ahead of a path such as $.surprise. The last test goes through engine::AssetValidator
 * instead and expects the shipped configuration to give no messages.
 */
#include <gtest/gtest.h>

#include "engine/data/AssetValidator.h"
#include "services/remote/RemoteConfigValidator.h"

namespace {

TEST(RemoteConfigValidatorTest, NamesTheFileAndTheKeyOfEveryBadValue) {
    // Option_Fight and new_rule_show_ads_inter hold acceptable values, so nine entries give seven
    // messages.
    const engine::Json values = engine::Json::parse(R"({
        "Banner_ingame": 3,
        "Option_Fight": "off",
        "ads_download_timeout": "soon",
        "ads_interstitial_for_reward": "maybe",
        "config_level": ["id", 3],
        "trk_custom_event_v2": "[{\"eventName\":\"a\"}]",
        "kcross_promo": "{\"not\":\"a list\"}",
        "new_rule_show_ads_inter": true,
        "surprise": 1
    })");
    std::vector<std::string> errors;
    RemoteConfigValidator::Check(values, "assets/Settings/RemoteConfig.json", errors);
    const std::vector<std::string> keys{"Banner_ingame", "ads_download_timeout", "ads_interstitial_for_reward",
                                        "config_level", "trk_custom_event_v2", "kcross_promo", "surprise"};
    ASSERT_EQ(errors.size(), keys.size());
    // Messages come in the order of the object's keys. rfind with position 0 can match only at the
    // start, so the wording after the second colon stays free.
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(errors[i].rfind("assets/Settings/RemoteConfig.json: $." + keys[i] + ": ", 0), 0u) << errors[i];
}

TEST(RemoteConfigValidatorTest, AcceptsEveryKindItsKeysAllow) {
    const engine::Json values = engine::Json::parse(R"({
        "Banner_ingame": "TRUE", "Option_Fight": false, "ads_download_timeout": "180",
        "ads_interstitial_for_reward": false, "config_level": "", "kcross_promo": "",
        "trk_custom_event_v2": "[{\"eventName\":\"a\",\"attributionEventName\":\"b\"}]"
    })");
    std::vector<std::string> errors;
    RemoteConfigValidator::Check(values, "f", errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    RemoteConfigValidator::Check(engine::Json::array(), "f", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "f: $: expected an object of remote keys, got an array");
}

TEST(RemoteConfigValidatorTest, TheShippedFilePasses) {
    EXPECT_TRUE(engine::AssetValidator::Run("remote configuration").empty());
}

} // namespace
