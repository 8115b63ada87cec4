/*
 * Runs RigValidator over the authored assets, which must pass, and over copies with one deliberate
 * fault each, which must be reported with the right file, path and reason. TempAssets supplies the
 * copy that is edited and then put to use, and Mentions looks for the expected pieces in the error
 * list.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "data/tables/TempAssets.h"
#include "engine/data/AssetValidator.h"
#include "engine/data/Resources.h"
#include "fight/rig/RigValidator.h"

namespace {

// Both pieces must occur in the same message; the file in one error and the reason in another do
// not count as a match.
bool Mentions(const std::vector<std::string>& errors, const std::string& a, const std::string& b) {
    return std::any_of(errors.begin(), errors.end(),
                       [&](const std::string& e) { return e.find(a) != std::string::npos && e.find(b) != std::string::npos; });
}

TEST(RigValidator, TheAuthoredContentPasses) {
    TempAssets assets;
    std::vector<std::string> errors;
    EXPECT_TRUE(RigValidator::Validate(errors));
    for (const auto& e : errors) ADD_FAILURE() << e;
    // The validator must also be registered under the name "rig", so that it is found by name as
    // well as called directly.
    auto names = engine::AssetValidator::Names();
    EXPECT_NE(std::find(names.begin(), names.end(), "rig"), names.end());
}

TEST(RigValidator, EachFaultGivesItsFileAndPath) {
    struct Case {
        const char* name;
        const char* file;
        const char* from;
        const char* to;
        const char* expectFile;
        const char* expectText;
        // The last case needs 2: once the first match reads false, the next Replace finds the
        // second one.
        int times = 1; // replacements, first occurrences first
    };
    const Case cases[] = {
        {"heroes out of order", "Prefabs/Characters/Ver_Color/Char_Empty.json", "\"name\": \"Talvok\",\n     \"parts\"",
         "\"name\": \"Crawlex\",\n     \"parts\"", "Char_Empty.json: $.components[1].characters[1].name",
         "must be hero 1 \"Talvok\""},
        {"a material the library lacks", "DataTable/ConfigCharacters.json", "Mat_Corvin_FullSet", "Mat_Nobody",
         "ConfigCharacters.json: $.characters[0].matSkinEffect", "\"Mat_Nobody\" is not in the material library"},
        {"a model's material the library lacks", "Prefabs/Characters/Ver_Color/Char_Empty.json", "\"Mat_Corvin_Head\"",
         "\"Mat_Missing\"", "Char_Empty.json: $.children", "\"Mat_Missing\""},
        {"no win-screen pose for bodies", "DataTable/ConfigPosAndSizePartUI.json", "\"inWinPopup\": true",
         "\"inWinPopup\": false", "ConfigPosAndSizePartUI.json: $.records", "no win-screen pose for part 0", 2},
    };
    for (const Case& c : cases) {
        // A new copy for each case keeps the faults from adding up.
        TempAssets assets;
        for (int i = 0; i < c.times; ++i) ASSERT_TRUE(assets.Replace(c.file, c.from, c.to)) << c.name;
        assets.Use();
        // Assets already loaded would otherwise be served from the cache, and the edited file
        // would not be read.
        engine::Resources::ClearCache();
        std::vector<std::string> errors;
        EXPECT_FALSE(RigValidator::Validate(errors)) << c.name;
        EXPECT_TRUE(Mentions(errors, c.expectFile, c.expectText)) << c.name << (errors.empty() ? "" : ": " + errors.front());
    }
}

} // namespace
