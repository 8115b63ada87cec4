/*
 * Checks how a layer file turns into the global layer names and collision matrix. One test loads
 * the game's own file, another applies broken documents and expects complete error lists, and the
 * last covers wildcards and a file that does not exist. Names and matrix live in static Layers
 * state, so the tests reset it around themselves. Applying is all or nothing: a refused document
 * leaves the previous settings in place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/data/Resources.h"
#include "engine/physics/LayerSettings.h"

using namespace engine;

namespace {

// Reset on both sides: before, so settings from other tests do not leak in, and after, so the
// names loaded here do not leak out.
class LayerSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { Layers::Reset(); }
    void TearDown() override { Layers::Reset(); }
};

TEST_F(LayerSettingsTest, TheGamesFileNamesItsLayersAndMatrix) {
    std::vector<std::string> errors;
    ASSERT_TRUE(LayerSettings::Load(LayerSettings::kResourcePath, &errors)) << (errors.empty() ? "" : errors.front());
    const std::pair<int, const char*> named[] = {{0, "Default"},        {5, "UI"},         {8, "PLAYER"},
                                                 {9, "NPC"},            {10, "NONE_OPPONENT"}, {11, "PLAYER-SKILL"},
                                                 {12, "NPC-SKILL"},     {13, "PostProcessing"}, {14, "GROUND"},
                                                 {15, "WALL"},          {16, "MAP"},       {18, "HIT_BOX"}};
    for (auto [index, name] : named) {
        EXPECT_EQ(Layers::NameToLayer(name), index) << name;
        EXPECT_EQ(Layers::LayerToName(index), name);
    }
    // Layer 1 is not in the list above, so it must have no name at all, not one supplied by
    // default.
    EXPECT_EQ(Layers::LayerToName(1), ""); // the file is the whole truth

    const int player = 8, npc = 9, none = 10, playerSkill = 11, ground = 14, wall = 15, ui = 5, hitBox = 18;
    struct Pair {
        int a, b;
        bool collide;
    };
    // Covers both outcomes: layers such as PLAYER ignore their own kind, while layer 0 still
    // collides with itself.
    const Pair pairs[] = {
        {player, npc, true},    {player, player, false}, {npc, npc, false},       {none, player, false},
        {none, npc, false},     {none, ground, true},    {none, wall, true},      {player, ground, true},
        {playerSkill, npc, false}, {playerSkill, 0, false}, {ui, 0, false},        {0, 0, true},
        {hitBox, player, false}, {hitBox, ground, false},
    };
    for (const Pair& p : pairs) {
        EXPECT_EQ(Layers::ShouldCollide(p.a, p.b), p.collide) << p.a << "/" << p.b;
        // Asked in both orders because an ignored pair is written once in the file but has to hold
        // both ways.
        EXPECT_EQ(Layers::ShouldCollide(p.b, p.a), p.collide) << p.b << "/" << p.a;
    }
}

TEST_F(LayerSettingsTest, BadFilesAreRefusedWholeWithEveryProblemNamed) {
    struct Case {
        const char* name;
        const char* json;
        std::vector<std::string> expected;
    };
    // Errors start with the source name handed to Apply, followed by the JSON path. In the last
    // case 'B' and 'C' are reported but "*" is not, as it is a wildcard and not a layer name.
    const Case cases[] = {
        {"NotAnObject", R"([1,2])", {"Test.json: $: expected an object, got an array"}},
        {"NoLayers", R"({})", {"Test.json: $: missing field layers"}},
        {"IndexOutOfRange", R"({"layers":{"32":"Far","8":"PLAYER"}})", {"Test.json: $.layers.32: layer index must be 0 to 31"}},
        {"IndexNotANumber", R"({"layers":{"x1":"A"}})", {"Test.json: $.layers.x1: layer index must be 0 to 31"}},
        {"EmptyName", R"({"layers":{"3":""}})", {"Test.json: $.layers.3: expected a layer name"}},
        {"DuplicateName", R"({"layers":{"3":"A","4":"A"}})", {"Test.json: $.layers.4: 'A' already names layer 3"}},
        {"UnknownField", R"({"layers":{"3":"A"},"ignoreCollision":[]})", {"Test.json: $.ignoreCollision: unknown field"}},
        {"BadPair", R"({"layers":{"3":"A"},"ignoreCollisions":[["A"]]})",
         {"Test.json: $.ignoreCollisions[0]: expected a pair of layer names"}},
        {"UnknownPairName", R"({"layers":{"3":"A"},"ignoreCollisions":[["A","B"],["C","*"]]})",
         {"Test.json: $.ignoreCollisions[0][1]: unknown layer 'B'", "Test.json: $.ignoreCollisions[1][0]: unknown layer 'C'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layers::Reset();
        // Marks the state before the attempt with a name and a switched-off pair, so that a
        // partial apply or a stray reset would show.
        Layers::SetName(20, "Before");
        Layers::SetCollision(20, 20, false);
        Json j;
        ASSERT_TRUE(ParseJson(c.json, j));
        std::vector<std::string> errors;
        EXPECT_FALSE(LayerSettings::Apply(j, "Test.json", &errors));
        EXPECT_EQ(errors, c.expected);
        // Nothing was applied.
        EXPECT_EQ(Layers::LayerToName(20), "Before");
        EXPECT_FALSE(Layers::ShouldCollide(20, 20));
        // Several of these documents contain a valid layer "A" next to the faulty entry; -1 means
        // that not even the good part was taken over.
        EXPECT_EQ(Layers::NameToLayer("A"), -1);
    }
}

TEST_F(LayerSettingsTest, WildcardsAndAMissingFile) {
    Json j;
    ASSERT_TRUE(ParseJson(R"({"layers":{"2":"A","3":"B","4":"C"},"ignoreCollisions":[["A","*"],["B","B"]]})", j));
    ASSERT_TRUE(LayerSettings::Apply(j, "Test.json"));
    // Runs over every index, including layers without a name and layer 2 itself, since "*" stands
    // for the whole matrix row.
    for (int other = 0; other < Layers::kCount; ++other) EXPECT_FALSE(Layers::ShouldCollide(2, other)) << other;
    EXPECT_FALSE(Layers::ShouldCollide(3, 3));
    // ["B","B"] switches off B against itself and nothing more, so B and C still meet.
    EXPECT_TRUE(Layers::ShouldCollide(3, 4));
    EXPECT_TRUE(Layers::ShouldCollide(4, 4));

    LogCapture log;
    std::vector<std::string> errors;
    // The path is given without an extension, yet the error names the full file with ".json", so
    // the message points to the actual file.
    EXPECT_FALSE(LayerSettings::Load("Settings/NoSuchLayers", &errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Settings/NoSuchLayers.json"), std::string::npos);
    EXPECT_EQ(Layers::NameToLayer("A"), 2); // untouched by the failed load
}

} // namespace
