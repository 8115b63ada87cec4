/*
 * Checks how remote values from JSON reach the game's configuration, first by calling ApplyValues
 * directly and then through the whole boot. The boot tests write the data file before running,
 * because the start-up update reads the assets and then lets that file override them. Bad input is
 * expected to leave the affected values alone and to end up as an error message, not to stop the
 * game.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "StartupTestEnv.h"
#include "boot/LocalRemoteConfig.h"
#include "data/tables/ConfigDataManager.h"
#include "engine/core/Log.h"
#include "services/GameRemoteConfig.h"
#include "services/GameRemoteConfigSingleton.h"

using namespace startuptest;

namespace {

class LocalRemoteConfigTest : public BootTest {
protected:
    void WriteDataFile(const std::string& text) {
        std::ofstream(DataDir() + "/" + LocalRemoteConfig::DataFileName) << text;
    }
    // Dereferences the singleton without a check, so a test calls it only after the boot has run.
    GameRemoteConfig& Config() { return *GameRemoteConfigSingleton::I(); }
};

TEST_F(LocalRemoteConfigTest, ApplyValuesSetsTheKnownSwitchesAndReportsBadOnes) {
    ASSERT_TRUE(RunUntilState(GameManager::eBootState::WaitingForFirstMenu));
    GameRemoteConfig& config = Config();
    // Each switch starts at the opposite of what the JSON asks for, so a value that was never
    // applied shows up. Option_Fight starts false and must stay so, as its text value is rejected.
    config.canShowNewRuleAdsInter = false;
    config.canNewRuleChangeDifficult = false;
    config.canShowOptionFightMain = false;
    config.canShowBannerInBattle = true;
    std::vector<std::string> errors;
    engine::LogCapture log;
    LocalRemoteConfig::ApplyValues(engine::Json::parse(R"({"new_rule_show_ads_inter": true,
        "new_rule_change_difficult": true, "Option_Fight": "yes", "Banner_ingame": false,
        "config_level": "1-2-3", "kcross_promo": "", "surprise": 1})"),
                                   "remote.json", config, errors);
    EXPECT_TRUE(config.canShowNewRuleAdsInter);
    EXPECT_TRUE(config.canNewRuleChangeDifficult);
    EXPECT_FALSE(config.canShowOptionFightMain); // the bad value leaves the switch alone
    EXPECT_FALSE(config.canShowBannerInBattle);
    EXPECT_EQ(config.valueConfigLevel, std::optional<std::string>("1-2-3"));
    // Only the wrong type counts as an error. The unknown key is just logged, and kcross_promo is
    // recognised and passes without a word.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "remote.json: Option_Fight: expected true or false, got a string");
    EXPECT_TRUE(log.Contains("remote.json: surprise: unknown remote key"));
    EXPECT_FALSE(log.Contains("kcross_promo"));

    errors.clear();
    // An array has no keys to look up, so the whole document is refused with a single error.
    LocalRemoteConfig::ApplyValues(engine::Json::array(), "remote.json", config, errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("expected an object"), std::string::npos);
}

TEST_F(LocalRemoteConfigTest, TheStartUpUpdateReadsTheAssetsThenTheDataFolderAndFillsTheLevels) {
    WriteDataFile(R"({"Banner_ingame": false, "config_level": "local"})");
    int raises = 0;
    GameRemoteConfig::EventUpdateParam.Add([&] { ++raises; });
    ASSERT_TRUE(RunUntilInited(30));
    // Two sources are read but listeners hear of it once, after both have been merged.
    EXPECT_EQ(raises, 1);
    GameRemoteConfig& config = Config();
    EXPECT_TRUE(config.canNewRuleChangeDifficult);   // from the assets
    EXPECT_FALSE(config.canShowBannerInBattle);      // the data folder wins
    EXPECT_EQ(config.valueConfigLevel, std::optional<std::string>("local"));
    ASSERT_TRUE(ConfigDataManager::configShowNpcOnMatch);
    // The level list gets one entry for each record of the table, so that table has to be loaded
    // by the time the update runs.
    EXPECT_EQ(config.listConfigLevel.size(), ConfigDataManager::configShowNpcOnMatch->records.size());
    EXPECT_FALSE(config.listConfigLevel.empty());
}

TEST_F(LocalRemoteConfigTest, ABadDataFileIsReportedAndTheGameGoesOnWithTheAssets) {
    WriteDataFile("{ not json");
    engine::LogCapture log;
    ASSERT_TRUE(RunUntilInited(30));
    EXPECT_TRUE(Config().canNewRuleChangeDifficult);
    bool named = false;
    // Collects over all the errors, since the boot may log others and their order does not matter
    // here.
    for (const std::string& e : log.Errors()) named |= e.find("remote_config.json") != std::string::npos;
    EXPECT_TRUE(named);
}

} // namespace
