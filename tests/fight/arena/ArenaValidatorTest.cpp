// `--validate` over the map scenes: the authored maps pass, and each kind of broken map gives exactly one line
// naming the scene file and the JSON path of what is wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/tables/ValidatorTestBase.h"
#include "engine/core/Log.h"
#include "engine/data/AssetValidator.h"
#include "framework/ProcessState.h"

namespace {

// Runs the validator over the map scenes, first as they stand and then once for each row of a
// table of breakages. A row names a file, a piece of its text and a replacement; the parameterized
// test makes that edit through assets, validates, and compares the one error with the row's text.
// A new kind of breakage therefore needs only a new row.
class ArenaValidatorTest : public ValidatorTestBase {
protected:
    ArenaValidatorTest() : ValidatorTestBase({}, {"maps"}) {}
};

TEST_F(ArenaValidatorTest, TheAuthoredMapsPass) {
    for (const std::string& e : Validate()) ADD_FAILURE() << e;
}

// The text in from has to match the file exactly, line breaks and indentation included, or Replace
// fails.
struct BrokenMap {
    const char* name;
    const char* file;
    const char* from;
    const char* to;
    const char* expected; // file and JSON path, then the message
};

// Each row may break one rule only. Moving the spawn to x = 10.5, for instance, puts it outside
// the arena but still right of the player's, so the order rule stays silent.
const BrokenMap kBrokenMaps[] = {
    {"NoPlayerSpawn", "Scenes/Map_02.json", "\"p1SpawmPoint\": \"Map/P1Spawn\",", "",
     "Scenes/Map_02.json: $.roots[0].children[0].components[0].p1SpawmPoint: the map has no spawn point"},
    {"SpawnNamesNoNode", "Scenes/Map_01.json", "\"p2SpawmPoint\": \"Map/P2Spawn\"", "\"p2SpawmPoint\": \"Map/Nowhere\"",
     "Scenes/Map_01.json: $.roots[0].children[0].components[0].p2SpawmPoint: names no node of the scene"},
    {"SpawnsSwapped", "Scenes/Map_03.json", "\"p1SpawmPoint\": \"Map/P1Spawn\",\n       \"p2SpawmPoint\": \"Map/P2Spawn\"",
     "\"p1SpawmPoint\": \"Map/P2Spawn\",\n       \"p2SpawmPoint\": \"Map/P1Spawn\"",
     "Scenes/Map_03.json: $.roots[0].children[0].components[0].p1SpawmPoint: the player's spawn must be left of the opponent's"},
    {"SpawnOutsideTheArena", "Scenes/Map_02.json", "\"position\": [3.0, 0.0, 0.0]", "\"position\": [10.5, 0.0, 0.0]",
     "Scenes/Map_02.json: $.roots[0].children[0].components[0].p2SpawmPoint: the spawn point lies outside the arena"},
    {"BossMapWithoutAnchor", "Scenes/Map_04.json", ",\n     \"bossPosition\": \"BossPosition\"", "",
     "Scenes/Map_04.json: $.roots[0].components[0].bossPosition: the boss map needs a boss anchor"},
    {"NoBattleManager", "Scenes/Map_01.json", "\"type\": \"BattleManager\"", "\"type\": \"CameraShake\"",
     "Scenes/Map_01.json: $.roots: map 1 has no BattleManager"},
    {"CameraSizeZero", "Scenes/Map_04.json", "\"MinCamSize\": 4.0", "\"MinCamSize\": 0.0",
     "Scenes/Map_04.json: $.roots[0].components[1].cameraOgraphicInfo.MinCamSize: must be above 0"},
    {"BootSceneNotFirst", "Scenes/BuildList.json", "[\"Scenes/Boot\", ", "[\"Scenes/Game\", ",
     "Scenes/BuildList.json: $.scenes[0]: build index 0 must be the boot scene"},
    {"MapWithoutScene", "Scenes/BuildList.json", ", \"Scenes/Map_04\", \"Scenes/Game\"]", "]",
     "Scenes/BuildList.json: $.scenes[4]: map 4"},
};

class ArenaValidatorBrokenMap : public ArenaValidatorTest, public ::testing::WithParamInterface<BrokenMap> {};

TEST_P(ArenaValidatorBrokenMap, GivesOneLineWithFileAndPath) {
    const BrokenMap& c = GetParam();
    // Fails when the scene was edited and the text is gone; without this check the row would
    // validate an unbroken map.
    ASSERT_TRUE(assets->Replace(c.file, c.from, c.to)) << c.file << " no longer holds " << c.from;
    const std::vector<std::string> errors = Validate();
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "no error" : errors.front());
    // A substring search, so a row may give just the start of a message, as "map 4" does.
    EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Maps, ArenaValidatorBrokenMap, ::testing::ValuesIn(kBrokenMaps),
                         [](const ::testing::TestParamInfo<BrokenMap>& info) { return std::string(info.param.name); });

} // namespace
