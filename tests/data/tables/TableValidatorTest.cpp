/*
 * Breaks private copies of the authored content in known ways and checks what ValidateGameTables
 * reports about them. A test builds a TempAssets, edits files through it, calls Use() so that
 * cached files are dropped, then runs the validation and looks at the list of errors. The larger
 * tests match a message by its end, built as file, path and text, so whatever stands in front of
 * that is not checked. The resource root is shared by the whole process and is put back when the
 * TempAssets dies, so the copy must outlive the validation call.
 */
#include <gtest/gtest.h>
#include "support/SourcePaths.h"

#include <ostream>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "TempAssets.h"
#include "data/tables/TableValidator.h"
#include "engine/core/Log.h"
#include "engine/data/AssetValidator.h"
#include "engine/data/Json.h"
#include "support/CaseNames.h"

namespace {

using kftest::operator<<; // cases print as their names

namespace fs = std::filesystem;

const fs::path kFixtures = kftest::TestsSourceDir() / "data" / "tables" / "fixtures";

// Reads the bytes unchanged, without newline translation. A file that cannot be opened gives an
// empty string, not an error.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(TableValidation, AuthoredContentPasses) {
    TempAssets assets; // the real content, read through a private root
    std::vector<std::string> errors;
    bool ok = ValidateGameTables(errors);
    // Each message becomes a failure of its own, so one run lists everything wrong with the
    // content instead of only a false result.
    for (const auto& e : errors) ADD_FAILURE() << e;
    EXPECT_TRUE(ok);
}

TEST(TableValidation, RegisteredWithTheAssetValidator) {
    // Run() is given the validator by name, so the name must be registered before the second half
    // of the test means anything.
    auto names = engine::AssetValidator::Names();
    EXPECT_NE(std::find(names.begin(), names.end(), "tables"), names.end());
    TempAssets assets;
    assets.Remove("DataTable/ConfigBooster.json");
    assets.Use();
    engine::LogCapture quiet;
    auto errors = engine::AssetValidator::Run("tables");
    // A fatal check, because errors[0] is read next and would be out of bounds on an empty list.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("ConfigBooster"), std::string::npos) << errors[0];
}

// One broken table is one error that names it, not one per record that depends on it.
struct BrokenTable {
    const char* name;
};

class OneBrokenTable : public ::testing::TestWithParam<BrokenTable> {};

TEST_P(OneBrokenTable, IsOneErrorNamingIt) {
    TempAssets assets;
    const std::string file = std::string("DataTable/") + GetParam().name + ".json";
    // Read() gives an empty string for a missing file and Write() would create it, so without this
    // check a misspelt table name would break a file that was never part of the content.
    ASSERT_FALSE(assets.Read(file).empty()) << file;
    // The text stops in the middle of an array after a doubled comma, so it is not JSON at all:
    // the whole table fails to load, not a single record.
    assets.Write(file, "{ \"records\": [1,,");
    assets.Use();
    engine::LogCapture quiet;
    std::vector<std::string> errors;
    EXPECT_FALSE(ValidateGameTables(errors));
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find(file + ": "), std::string::npos) << errors[0];
}

// A table is covered only when it is listed here. Each name is the file name under DataTable
// without its extension.
INSTANTIATE_TEST_SUITE_P(
    Tables, OneBrokenTable,
    ::testing::Values(BrokenTable{"ConfigAI"}, BrokenTable{"ConfigBattlePassNew"}, BrokenTable{"ConfigBigBossAI"},
                      BrokenTable{"ConfigBigBossInfo"}, BrokenTable{"ConfigBooster"}, BrokenTable{"ConfigCharacters"},
                      BrokenTable{"ConfigDailyReward"}, BrokenTable{"ConfigDailyTask"}, BrokenTable{"ConfigFightGift"},
                      BrokenTable{"ConfigFighter"}, BrokenTable{"ConfigIntroAnimationCharacter"},
                      BrokenTable{"ConfigMap"}, BrokenTable{"ConfigMoveCoin"}, BrokenTable{"ConfigOffer"},
                      BrokenTable{"ConfigOfferMain"}, BrokenTable{"ConfigPosAndSizePartUI"},
                      BrokenTable{"ConfigShowNpcOnMatch"}, BrokenTable{"ConfigShowOffer"},
                      BrokenTable{"ConfigSoundCharacter"}, BrokenTable{"ConfigUpLevelNpc"}),
    kftest::CaseName());

// The broken fixture is a set of JSON patches over the authored content; expected.json lists the one message
// each fault must give.
TEST(TableValidation, BrokenFixtureGivesOneMessagePerFault) {
    // All patches go into this one copy, so the validation meets every fault in a single run and
    // must report them side by side.
    TempAssets assets;
    const fs::path dir = kFixtures / "broken";
    ASSERT_TRUE(fs::exists(dir)) << dir;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        const std::string suffix = ".patch.json";
        // Skips folders and files such as expected.json. The length test comes before substr
        // because name.size() - suffix.size() is unsigned and would wrap around for a shorter
        // name.
        if (!entry.is_regular_file() || name.size() <= suffix.size() || name.substr(name.size() - suffix.size()) != suffix) continue;
        // The patch's place under the broken folder names its target: DataTable/X.patch.json is
        // applied to DataTable/X.json.
        std::string rel = fs::relative(entry.path(), dir).generic_string();
        rel = rel.substr(0, rel.size() - suffix.size()) + ".json";
        engine::Json patch, target;
        ASSERT_TRUE(engine::ParseJson(ReadFile(entry.path()), patch)) << rel;
        ASSERT_TRUE(engine::ParseJson(assets.Read(rel), target)) << rel;
        assets.Write(rel, target.patch(patch).dump(1));
    }
    // Comes after the last write, so that nothing cached from before the patches is validated.
    assets.Use();

    engine::Json expected;
    ASSERT_TRUE(engine::ParseJson(ReadFile(dir / "expected.json"), expected));
    engine::LogCapture quiet;
    std::vector<std::string> errors;
    EXPECT_FALSE(ValidateGameTables(errors));

    // Marks the messages already paired with a fault. Two faults with the same text therefore need
    // two messages; one message cannot serve both.
    std::vector<bool> used(errors.size(), false);
    for (const auto& fault : expected) {
        const std::string tail = fault["file"].get<std::string>() + ": " + fault["path"].get<std::string>() + ": " +
                                 fault["what"].get<std::string>();
        bool found = false;
        for (size_t i = 0; i < errors.size() && !found; ++i) {
            const auto& e = errors[i];
            // Compares only the end of the message. The size test must come first, as the unsigned
            // subtraction would wrap for a message shorter than the tail. Setting found ends the
            // loop, so a fault takes one message and leaves later equal ones for later faults.
            if (!used[i] && e.size() >= tail.size() && e.compare(e.size() - tail.size(), tail.size(), tail) == 0) used[i] = found = true;
        }
        EXPECT_TRUE(found) << "no message ends with: " << tail;
    }
    // The other direction of the pairing: a message that no fault claimed also fails the test, so
    // expected.json must be complete.
    for (size_t i = 0; i < errors.size(); ++i) EXPECT_TRUE(used[i]) << "unexpected message: " << errors[i];
}

// The numbers and names the game relies on, each broken on its own in a copy of the authored content.
struct InvariantCase {
    const char* name;
    const char* file;
    const char* patch; // JSON patch over that file
    // Without the file name; the test puts the file and ": " in front before it compares.
    const char* message; // how the message about it ends
};

class ContentInvariant : public ::testing::TestWithParam<InvariantCase> {};

TEST_P(ContentInvariant, BreakingItFailsTheValidation) {
    const auto& c = GetParam();
    TempAssets assets;
    engine::Json patch, target;
    ASSERT_TRUE(engine::ParseJson(c.patch, patch)) << c.name;
    ASSERT_TRUE(engine::ParseJson(assets.Read(c.file), target)) << c.name;
    assets.Write(c.file, target.patch(patch).dump(1));
    assets.Use();
    engine::LogCapture quiet;
    std::vector<std::string> errors;
    EXPECT_FALSE(ValidateGameTables(errors)) << c.name;
    const std::string tail = std::string(c.file) + ": " + c.message;
    // One matching message is enough and others are allowed, since a single edit can upset more
    // than one rule. The swapped boosters leave records 2 and 3 both wrong, yet only the message
    // about record 2 is looked for.
    bool found = std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
        return e.size() >= tail.size() && e.compare(e.size() - tail.size(), tail.size(), tail) == 0;
    });
    EXPECT_TRUE(found) << c.name << ": no message ends with: " << tail;
}

// The place a message names can differ from the place that was patched: changing parts[127] is
// reported at parts[125], where the run of six begins. Removing clip 6 from a list of seven leaves
// the 6 clips the message counts. A change in the authored records that moves these indices must
// be followed here.
INSTANTIATE_TEST_SUITE_P(
    Content, ContentInvariant,
    ::testing::Values(
        InvariantCase{"first story opponent's parts out of slot order", "DataTable/ConfigCharacters.json",
                      R"([{"op":"replace","path":"/parts/127/partType","value":4}])",
                      "$.parts[125]: parts 125-130 must be one hero's six parts in slot order"},
        InvariantCase{"a new player's part that is not free", "DataTable/ConfigCharacters.json",
                      R"([{"op":"replace","path":"/parts/157/unlockType","value":3}])",
                      "$.parts[157].unlockType: a new player's own part must be Free"},
        InvariantCase{"boosters out of order", "DataTable/ConfigBooster.json",
                      R"([{"op":"replace","path":"/records/2/boosterType","value":3},
                          {"op":"replace","path":"/records/3/boosterType","value":2}])",
                      "$.records[2].boosterType: record i is booster kind i"},
        InvariantCase{"the first big boss renamed", "DataTable/ConfigBigBossInfo.json",
                      R"([{"op":"replace","path":"/records/0/nameBigBoss","value":"Murk Giant"}])",
                      "$.records: the first match needs the big boss \"Murk Titan\""},
        InvariantCase{"no fighter for the first-run hero", "DataTable/ConfigFighter.json",
                      R"([{"op":"replace","path":"/records/5/mappingId","value":55}])",
                      "$.records: the first run needs a fighter with mapping id 5"},
        InvariantCase{"six reaction clips for seven slots", "CharacterInfo/Gale.json",
                      R"([{"op":"remove","path":"/listNameAnimHittedNormal/6"}])",
                      "$.listNameAnimHittedNormal: holds 6 clips; the opponent has 7 slots"},
        InvariantCase{"first level's hero does not own parts 125-130", "DataTable/ConfigShowNpcOnMatch.json",
                      R"([{"op":"replace","path":"/records/0/characterId","value":3}])",
                      "$.records[0].characterId: the first level's hero must own parts 125-130"},
        InvariantCase{"a season naming another boss", "DataTable/ConfigBattlePassNew.json",
                      R"([{"op":"replace","path":"/records/0/nameBigBoss","value":"Nobody"}])",
                      "$.records[0].nameBigBoss: the season of 'Murk Titan' names 'Nobody'"}),
    kftest::CaseName());

} // namespace
