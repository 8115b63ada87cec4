/*
 * Runs the asset validator for the story screens, first on the loaded tables as they are and then
 * on tables broken on purpose. Exact error counts show that one fault does not set off others, and
 * text searches check that the file, the path and the reason are named.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/tables/ConfigBigBossInfo.h"
#include "data/tables/ConfigCharacters.h"
#include "data/tables/ConfigDataManager.h"
#include "data/tables/ConfigOffer.h"
#include "engine/data/AssetValidator.h"
#include "support/GameTestEnv.h"

namespace {

class StoryValidatorTest : public kftest::GameTestEnv {
protected:
    // The tests edit the shared tables in place and do not restore them, so loading comes before
    // each test.
    void SetUp() override {
        GameTestEnv::SetUp();
        ASSERT_TRUE(ConfigDataManager::LoadAll().errors.empty());
    }
    static std::vector<std::string> Run() { return engine::AssetValidator::Run("story screens"); }
    static bool Has(const std::vector<std::string>& errors, const std::string& text) {
        for (const auto& e : errors)
            if (e.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(StoryValidatorTest, TheShippedContentIsComplete) {
    const auto errors = Run();
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
}

TEST_F(StoryValidatorTest, ABigBossWithoutItsMapNodeOrTermsIsNamedWithFileAndPath) {
    // Copying a real record keeps the other fields valid. The new name then gives two errors, for
    // map data and for its term, and the new title gives the third.
    ConfigBigBossInfoRecord ghost = ConfigDataManager::configBigBossInfo->records.front();
    ghost.nameBigBoss = "Ghost Marauder";
    ghost.titlePopup = "BIGBOSS_GHOST";
    ConfigDataManager::configBigBossInfo->records.push_back(ghost);
    const auto errors = Run();
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_TRUE(Has(errors, "UI/Popup/LevelMapPopup.json: $.components[1].listLevelMapData: no map data for the big boss "
                            "\"Ghost Marauder\""));
    const std::string record = "DataTable/ConfigBigBossInfo.json: $.records[" +
                               std::to_string(ConfigDataManager::configBigBossInfo->records.size() - 1) + "]";
    EXPECT_TRUE(Has(errors, record + ".titlePopup: no term \"BIGBOSS_GHOST\""));
    EXPECT_TRUE(Has(errors, record + ".nameBigBoss: no term \"Ghost Marauder\""));
}

TEST_F(StoryValidatorTest, TheWinScreenNeedsAnOfferRowAndTheLoseOfferThreeParts) {
    ConfigDataManager::configOffer->records.clear();
    int kept = 0;
    for (auto& part : ConfigDataManager::configCharacters->parts) {
        const bool offered = (part.bonusPercentHp > 0 || part.bonusPercentDmg > 0) &&
                             (part.unlockType == eUnlockType::Ads || part.unlockType == eUnlockType::Coin);
        // The counter moves only for parts that can be offered, because && stops early. The first
        // two see 0 and 1 and stay; the third sees 2 and becomes Free, as do later ones, which
        // leaves one part too few for the offer.
        if (offered && kept++ >= 2) part.unlockType = eUnlockType::Free;
    }
    const auto errors = Run();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(Has(errors, "DataTable/ConfigOffer.json: $.records: the win screen needs at least one offer row"));
    EXPECT_TRUE(Has(errors, "DataTable/ConfigCharacters.json: $.parts: the lose offer needs 3 parts"));
    EXPECT_TRUE(Has(errors, "found 2"));
}

} // namespace
