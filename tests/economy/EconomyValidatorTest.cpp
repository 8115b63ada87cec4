/*
 * Runs the "economy" validator over the shipped content, which must give no errors, and over
 * temporary copies with known faults patched in, which must give exactly the listed messages.
 * BrokenAssets makes such a copy, points the engine's resource root at it and puts the old root
 * back when destroyed. Root, caches and config tables are shared by the whole process, so they are
 * cleared whenever the root or the content changes. Both fault tests copy, patch, clear the
 * caches, validate and compare sorted lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/tables/ConfigDataManager.h"
#include "economy/EconomyValidator.h"
#include "engine/core/Log.h"
#include "engine/data/AssetValidator.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// A copy of the shipped assets to break, used as the resource root while it lives.
class BrokenAssets {
public:
    // mOldRoot is read before Use() moves the root, so it names both the folder to copy and the
    // one to return to. mFolder is built before mDir, whose path starts inside it, so the member
    // order below matters.
    BrokenAssets() : mOldRoot(engine::Resources::Root()), mDir(fs::path(mFolder.Path()) / "assets") {
        fs::copy(mOldRoot, mDir, fs::copy_options::recursive);
        Use();
    }
    // The body runs before the members are destroyed, so the engine has left mDir before mFolder
    // goes. Without the clearing, a later test could still be served patched data.
    ~BrokenAssets() {
        engine::Resources::SetRoot(mOldRoot);
        engine::Resources::ClearCache();
        engine::Template::ClearCache();
        ConfigDataManager::ResetForTests();
    }
    // Replaces the first occurrence of `from` in a file; fails the test when it is not there.
    void Patch(const std::string& rel, const std::string& from, const std::string& to) {
        const fs::path file = mDir / rel;
        // Binary mode on both the read and the write keeps line breaks byte for byte; some
        // patterns span two lines and would otherwise depend on the platform.
        std::ifstream in(file, std::ios::binary);
        std::string s((std::istreambuf_iterator<char>(in)), {});
        const auto at = s.find(from);
        // A fatal assertion leaves only Patch(): the file stays as it was and the caller's loop
        // goes on with the next fault.
        ASSERT_NE(at, std::string::npos) << rel << " has no " << from;
        s.replace(at, from.size(), to);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << s;
    }
    // Called again after patching, because anything cached since the constructor ran would hide
    // the changed files from the validator.
    void Use() {
        engine::Resources::SetRoot(mDir.string());
        engine::Resources::ClearCache();
        engine::Template::ClearCache();
        ConfigDataManager::ResetForTests();
    }

private:
    std::string mOldRoot;
    kftest::TempFolder mFolder;
    fs::path mDir;
};

// Each error becomes its own non-fatal failure, so one run lists them all. The reset at the end
// keeps later tests from starting with tables loaded here.
TEST(EconomyValidation, TheShippedContentIsClean) {
    engine::LogCapture quiet;
    const auto errors = engine::AssetValidator::Run("economy");
    for (const auto& e : errors) ADD_FAILURE() << e;
    ConfigDataManager::ResetForTests();
}

// Each patch puts one fault into the content; the validator reports each once, naming the file and path.
TEST(EconomyValidation, EveryFaultGivesOneMessageWithItsFileAndPath) {
    struct Fault {
        std::string file, from, to, expected;
    };
    // Patches to the same file add up, since each one rereads it, so a pattern must still match
    // after the earlier ones. The numbers in the messages follow from the patch: one more entry in
    // listRewardDataAds makes 3 gifts for 2 slots, and dropping Day7 leaves 6 items for 7 rows.
    const std::vector<Fault> faults{
        {"DataTable/ConfigDailyTask.json", R"("rewardPart": {"_Type": -1, "_Amount": 0})", R"("rewardPart": {"_Type": 4, "_Amount": 1})",
         "assets/DataTable/ConfigDailyTask.json: $.records[0].rewardPart: a part or nothing: the task popup never shows nor grants anything else here"},
        {"DataTable/ConfigDailyTask.json", R"("targetPointReward": 3,
   "rewardGold": {"_Type": -1)", R"("targetPointReward": 5,
   "rewardGold": {"_Type": -1)", "assets/DataTable/ConfigDailyTask.json: $.records[3].targetPointReward: the special task counts the other tasks: 3"},
        {"DataTable/ConfigBattlePassNew.json", R"("tagetProgress": 1
  },)", R"("tagetProgress": 0
  },)", "assets/DataTable/ConfigBattlePassNew.json: $.records[0].tagetProgress: a progress divisor above 0"},
        {"DataTable/ConfigBattlePassNew.json", R"("listRewardDataAds": [{"_Type": 0, "_Amount": 100}, )",
         R"("listRewardDataAds": [{"_Type": 0, "_Amount": 100}, {"_Type": 0, "_Amount": 1}, )",
         "assets/DataTable/ConfigBattlePassNew.json: $.records[0].listRewardDataAds: 3 ad gifts for 2 ad slots of a column"},
        {"UI/Popup/DailyRewardPopup.json", "\"Panel/Days/Day6\",\n        \"Panel/Days/Day7\"", "\"Panel/Days/Day6\"",
         "assets/UI/Popup/DailyRewardPopup.json: $.components[1].arrayDailyRewardItems: 6 day items for 7 table rows"},
        {"UI/Menu/BattlePassMenuNew.json", R"("nameBigBoss": "Frost Warden")", R"("nameBigBoss": "Frost Wardn")",
         "assets/UI/Menu/BattlePassMenuNew.json: $.components[2].listDataBattlePass: no look for 'Frost Warden'"},
        {"UI/Widgets/RandomRewardItem.json", R"("multiReward": 2})", R"("multiReward": 0})",
         "assets/UI/Widgets/RandomRewardItem.json: $.children[0].children[0].children[0].components[2].multiReward: a multiplier of at least 1"},
        {"UI/Popup/DailyTaskPopup.json", R"("spriteBgClaimed": "task_row_claimed")", R"("spriteBgClaimed": "task_row_gone")",
         "assets/UI/Popup/DailyTaskPopup.json: $.components[1].spriteBgClaimed: no sprite 'task_row_gone' in UI/Sprites"},
        {"UI/Popup/DailyTaskPopup.json", R"("term": "DAILY_TASK_TITLE")", R"("term": "DAILY_TASK_TITEL")",
         "assets/UI/Popup/DailyTaskPopup.json: $.children[1].children[0].children[0].components[2].term: no term 'DAILY_TASK_TITEL' in English"},
    };
    BrokenAssets assets;
    for (const Fault& f : faults) assets.Patch(f.file, f.from, f.to);
    assets.Use();
    engine::LogCapture quiet;
    std::vector<std::string> errors = engine::AssetValidator::Run("economy");
    std::vector<std::string> expected;
    for (const Fault& f : faults) expected.push_back(f.expected);
    // Sorting both lists makes the order of the checks irrelevant, while a missing, extra or
    // repeated message still fails the comparison.
    std::sort(errors.begin(), errors.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(errors, expected);
}

// The offers and the pack list: a malformed row or pack gives one message naming the file and the row.
TEST(EconomyValidation, EveryOfferOrPackFaultGivesOneMessageWithItsFileAndRow) {
    struct Fault {
        std::string file, from, to, expected;
    };
    // The first patch changes only the leading entry of a two-entry reward list, so the row no
    // longer starts with a part as [Part, price] demands. The last one uses a name outside the
    // list of claimable rewards that the message prints.
    const std::vector<Fault> faults{
        {"DataTable/ConfigOffer.json", R"({"rewardType": 1, "value": "0", "percent": 0}, {"rewardType": 0, "value": "900")",
         R"({"rewardType": 0, "value": "0", "percent": 0}, {"rewardType": 0, "value": "900")",
         "assets/DataTable/ConfigOffer.json: $.records[0].items[0].rewards: [Part, price] or [Part, alternative, price] "
         "with a Coin or Ads price"},
        {"DataTable/ShopPackList.json", R"("priceAds": 3,
   "title": "PACK_STARTER")", R"("priceAds": 0,
   "title": "PACK_STARTER")", "assets/DataTable/ShopPackList.json: $.packs[0].priceAds: at least one rewarded ad"},
        {"DataTable/ShopPackList.json", R"({"name": "part", "amount": 20})", R"({"name": "battlepass", "amount": 20})",
         "assets/DataTable/ShopPackList.json: $.packs[0].rewards[0].name: 'battlepass' is granted by no claim (part, "
         "character, gold, removeads, universalpack)"},
    };
    BrokenAssets assets;
    for (const Fault& f : faults) assets.Patch(f.file, f.from, f.to);
    assets.Use();
    engine::LogCapture quiet;
    std::vector<std::string> errors = engine::AssetValidator::Run("economy");
    std::vector<std::string> expected;
    for (const Fault& f : faults) expected.push_back(f.expected);
    std::sort(errors.begin(), errors.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(errors, expected);
}

} // namespace
