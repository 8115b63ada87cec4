/*
 * Runs the asset validators over a small folder of good and damaged files and compares the error
 * lines they give. SetUp points the shared resource root at a temporary folder and writes the
 * files; TearDown puts the old root back, and both clear the template cache so that nothing loaded
 * under one root is served under the other. Two validators registered here, one reading a table
 * and one throwing, join the built-in ones in RunAll.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/data/AssetValidator.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

// Gives the templates one plain number and one reference, which the JSON writes as a path to an
// object, so that a wrong type and an unresolved path can both be provoked.
class DataTestValidated : public Component {
public:
    int hp = 0;
    Ref<GameObject> target;
    KF_FIELDS(DataTestValidated, hp, target)
};
KF_REGISTER_COMPONENT(DataTestValidated)

// A validator registered by another folder: it reads one asset and reports in the shared error form.
KF_REGISTER_VALIDATOR("data-test-tables", [](std::vector<std::string>& errors) {
    // Registration holds for the whole program, so this also runs where another asset root is set;
    // without the table it has nothing to report.
    if (!Resources::Exists("DataTable/ConfigTest")) return;
    auto j = Resources::LoadJson("DataTable/ConfigTest");
    // A table that failed to load is skipped here, and so is one without rows.
    if (j && j->contains("rows") && !(*j)["rows"].is_array())
        errors.push_back(Resources::DisplayPath("DataTable/ConfigTest") + ": $.rows: expected an array");
})
KF_REGISTER_VALIDATOR("data-test-throws", [](std::vector<std::string>&) { throw std::runtime_error("bad tool"); })

class AssetValidatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        mOldRoot = Resources::Root();
        Resources::SetRoot(folder / "assets");
        Template::ClearCache();
        folder.Write("assets/UI/Sprites.json", R"({"sprites": [{"name": "btn"}]})"); // data, not a template
        folder.Write("assets/UI/Good.json", R"({"components": [{"type": "DataTestValidated", "hp": 3, "target": "A"}],
                                               "children": [{"name": "A"}]})");
        folder.Write("assets/UI/Bad.json", R"({"components": [{"type": "DataTestValidated", "hp": "x", "target": "B"}]})");
        folder.Write("assets/DataTable/Broken.json", "{\"rows\": [1, 2,");
        folder.Write("assets/DataTable/ConfigTest.json", R"({"rows": 5})");
        // Three faults are planted in the scenes: Gone has no file, Arena is listed twice, and
        // Arena's second root below names a template that does not exist.
        folder.Write("assets/Scenes/BuildList.json", R"({"scenes": ["Scenes/Arena", "Scenes/Gone", "Scenes/Arena"]})");
        folder.Write("assets/Scenes/Arena.json", R"({"roots": [{"template": "UI/Good"}, {"template": "UI/Nope"}]})");
    }
    void TearDown() override {
        Resources::SetRoot(mOldRoot);
        Template::ClearCache();
    }
    kftest::TempFolder folder;
    std::string mOldRoot;
};

TEST_F(AssetValidatorTest, BuiltInsReportEveryProblemWithFileAndPath) {
    EXPECT_EQ(AssetValidator::Run("json").size(), 1u);
    // rfind with position 0 asks whether the line starts with this text; the parser's own message
    // after it is left open.
    EXPECT_EQ(AssetValidator::Run("json")[0].rfind("assets/DataTable/Broken.json: $: ", 0), 0u);

    // Good.json gives no line, as its target "A" names a child it has, and Sprites.json is passed
    // over as data. In Bad.json one fault does not hide the next: both fields are reported.
    EXPECT_EQ(AssetValidator::Run("templates"),
              (std::vector<std::string>{"assets/UI/Bad.json: $.components[0].hp: expected a number, got a string",
                                        "assets/UI/Bad.json: $.components[0].target: unresolved path 'B'"}));

    auto scenes = AssetValidator::Run("scenes");
    // Positions count from 0, so Gone is scenes[1] and the repeat is scenes[2]. Arena's own fault
    // comes once although the scene is listed twice.
    ASSERT_EQ(scenes.size(), 3u);
    EXPECT_EQ(scenes[0], "assets/Scenes/BuildList.json: $.scenes[1]: no scene file assets/Scenes/Gone.json");
    EXPECT_EQ(scenes[1], "assets/Scenes/BuildList.json: $.scenes[2]: 'Scenes/Arena' is listed twice");
    EXPECT_EQ(scenes[2].rfind("assets/Scenes/Arena.json: $.roots[1].template: cannot load template 'UI/Nope'", 0), 0u);
}

TEST_F(AssetValidatorTest, RunAllGathersEveryValidatorAndSurvivesOneThatThrows) {
    // Stands for the caller's engine: after the run it must be the current one again, with no
    // objects left in its scene.
    Engine mine;
    auto all = AssetValidator::RunAll();
    auto has = [&](const std::string& text) { return std::find(all.begin(), all.end(), text) != all.end(); };
    EXPECT_TRUE(has("assets/DataTable/ConfigTest.json: $.rows: expected an array"));
    EXPECT_TRUE(has("validator 'data-test-throws' failed: bad tool"));
    EXPECT_TRUE(has("assets/UI/Bad.json: $.components[0].target: unresolved path 'B'"));
    EXPECT_EQ(Engine::Current(), &mine); // the scratch engines are gone
    EXPECT_TRUE(mine.ActiveScene()->Roots().empty());

    auto names = AssetValidator::Names();
    // Four built-in names, which come first and in this order, and at least the two registered
    // above.
    ASSERT_GE(names.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
              (std::vector<std::string>{"json", "components", "templates", "scenes"}));
    // A name already taken is refused, so a later registration cannot replace a built-in check.
    EXPECT_FALSE(AssetValidator::Register("json", [](std::vector<std::string>&) {}));
    // An unknown name gives an error line, not an empty list, which would read as "no problems".
    EXPECT_EQ(AssetValidator::Run("nope"), (std::vector<std::string>{"no asset validator named 'nope'"}));
}

TEST_F(AssetValidatorTest, CleanAssetsGiveNoErrors) {
    // Leaving out hp and target is allowed: fields missing from the JSON are no error.
    folder.Write("assets/UI/Bad.json", R"({"components": [{"type": "DataTestValidated"}]})");
    folder.Write("assets/DataTable/Broken.json", "{}");
    folder.Write("assets/Scenes/BuildList.json", R"({"scenes": ["Scenes/Arena"]})");
    folder.Write("assets/Scenes/Arena.json", R"({"roots": [{"template": "UI/Good"}]})");
    // The files changed after SetUp, so templates have to be read again from disk.
    Template::ClearCache();
    // ConfigTest.json still has its wrong rows, but it is well-formed JSON, and the validator that
    // objects to it is not among these three.
    for (const char* name : {"json", "templates", "scenes"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(AssetValidator::Run(name).empty());
    }
}

} // namespace
