/*
 * Checks the table of placeholder sprites: how JSON entries become sprites, how bad entries are
 * reported, and what lookups give for names the table lacks. Most tests load JSON text straight
 * into a local SpriteLibrary, while the later ones go through the asset folder and the validator.
 * Loading returns its errors as a list and keeps the good entries. The tests that swap the asset
 * root change shared state and must put it back.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "RenderTestSupport.h"
#include "engine/core/Log.h"
#include "engine/data/AssetValidator.h"
#include "engine/data/Resources.h"

using namespace engine;

namespace {

using SpriteTable = rendertest::RenderTest;

TEST_F(SpriteTable, ReadsEveryFieldOfAnEntry) {
    SpriteLibrary lib;
    auto errors = lib.LoadJson(Json::parse(R"({"sprites":[{"name":"btn_fight","color":"#E04F2B80","shape":"circle","icon":"FIGHT","size":[300,100]}]})"), "x.json");
    ASSERT_TRUE(errors.empty());
    const PlaceholderSprite& s = lib.Find("btn_fight");
    EXPECT_TRUE(s.known);
    EXPECT_EQ(s.shape, PlaceholderSprite::Shape::Circle);
    EXPECT_EQ(s.icon, "FIGHT");
    // Each pair of hex digits is divided by 255, so E0 becomes 224 / 255, about 0.878, and the
    // fourth pair is alpha.
    EXPECT_NEAR(s.color.r, 0xE0 / 255.0f, 1e-6);
    EXPECT_NEAR(s.color.a, 0x80 / 255.0f, 1e-6);
    ASSERT_TRUE(lib.NativeSize("btn_fight"));
    EXPECT_EQ(*lib.NativeSize("btn_fight"), glm::vec2(300, 100));
    EXPECT_FALSE(lib.NativeSize("other"));
}

TEST_F(SpriteTable, BadEntriesAreReportedWithTheirPathAndSkipped) {
    SpriteLibrary lib;
    auto errors = lib.LoadJson(Json::parse(R"({"sprites":[
        {"name":"good","color":"#112233"},
        {"name":"bad_color","color":"red"},
        {"name":"bad_shape","shape":"star"},
        {"color":"#FFFFFF"},
        7,
        {"name":"good","color":"#FFFFFF"},
        {"name":"bad_icon","icon":5},
        {"name":"bad_size","size":[0,10]}
    ]})"), "UI/Sprites.json");
    // Eight entries give seven errors, in list order. This has to be an ASSERT because errors[0]
    // to errors[6] are read next.
    ASSERT_EQ(errors.size(), 7u);
    EXPECT_EQ(errors[0], "UI/Sprites.json: $.sprites[1].color: expected \"#RRGGBB\" or \"#RRGGBBAA\"");
    EXPECT_NE(errors[1].find("$.sprites[2].shape"), std::string::npos);
    EXPECT_NE(errors[2].find("$.sprites[3].name"), std::string::npos);
    EXPECT_NE(errors[3].find("$.sprites[4]: expected an object"), std::string::npos);
    EXPECT_NE(errors[4].find("$.sprites[5].name: duplicate sprite \"good\""), std::string::npos);
    EXPECT_NE(errors[5].find("$.sprites[6].icon"), std::string::npos);
    EXPECT_NE(errors[6].find("$.sprites[7].size: expected [width, height]"), std::string::npos);
    // One bad field drops the whole entry, even when its name is good.
    EXPECT_EQ(lib.Count(), 1u);
    EXPECT_NEAR(lib.Find("good").color.b, 0x33 / 255.0f, 1e-6); // the first entry wins
    EXPECT_FALSE(lib.Find("bad_color").known);
}

TEST_F(SpriteTable, AFileWithoutAListIsOneError) {
    SpriteLibrary lib;
    // The key is misspelt on purpose. at(0) throws on an empty list, so a load that reports
    // nothing fails the test instead of reading past the end.
    EXPECT_EQ(lib.LoadJson(Json::parse(R"({"sprite":[]})"), "f").at(0), "f: $.sprites: missing");
    EXPECT_EQ(lib.LoadJson(Json::parse(R"([1])"), "f").at(0), "f: $: expected an object, got an array");
}

TEST_F(SpriteTable, ParsesColourText) {
    // The leading # is optional, but there must be exactly six or eight hex digits; six give alpha
    // 1.
    struct Case {
        const char* text;
        bool ok;
        glm::vec4 value;
    } cases[] = {{"#FF0000", true, {1, 0, 0, 1}},     {"00FF0080", true, {0, 1, 0, 128 / 255.0f}},
                 {"#ffffff", true, {1, 1, 1, 1}},     {"#FFF", false, {}},
                 {"#GG0000", false, {}},              {"", false, {}},
                 {"#FF00000", false, {}}};
    for (const Case& c : cases) {
        // Starts outside the 0 to 1 range, so a component that ParseColor leaves unset fails the
        // comparison.
        glm::vec4 out{-1};
        EXPECT_EQ(SpriteLibrary::ParseColor(c.text, out), c.ok) << c.text;
        if (!c.ok) continue;
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(out[i], c.value[i], 1e-6) << c.text;
    }
}

TEST_F(SpriteTable, TheShippedTableLoadsWithoutErrors) {
    SpriteLibrary lib;
    LogCapture log;
    auto errors = lib.LoadFromAssets();
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
    EXPECT_GT(lib.Count(), 20u);
    EXPECT_TRUE(lib.Contains("btn_fight"));
    EXPECT_EQ(lib.Find("btn_fight").icon, "FIGHT");
}

TEST_F(SpriteTable, TheValidatorReportsTheShippedTableAndABrokenOne) {
    EXPECT_TRUE(AssetValidator::Run("sprites").empty());
    std::filesystem::create_directories(mTemp / "UI");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the validator reads it.
    std::ofstream(mTemp / "UI" / "Sprites.json") << R"({"sprites":[{"name":"a","shape":"hexagon"}]})";
    // The root is shared by the whole process. It is restored before the first ASSERT, which would
    // leave the function early, and the cache is cleared after each switch so that a file read
    // under one root cannot answer for the other.
    std::string root = Resources::Root();
    Resources::SetRoot(mTemp.string());
    Resources::ClearCache();
    LogCapture log;
    auto errors = AssetValidator::Run("sprites");
    Resources::SetRoot(root);
    Resources::ClearCache();
    ASSERT_EQ(errors.size(), 1u);
    // rfind with position 0 matches only at the start of the string, so this is a prefix check.
    EXPECT_EQ(errors[0].rfind("UI/Sprites.json: $.sprites[0].shape: ", 0), 0u) << errors[0];
    EXPECT_FALSE(log.Contains("sprites:")) << "validation reports, it does not log";
}

TEST_F(SpriteTable, AMissingFileLeavesAnEmptyTableAndAnError) {
    std::string root = Resources::Root();
    Resources::SetRoot(mTemp.string());
    Resources::ClearCache();
    SpriteLibrary lib;
    LogCapture log;
    auto errors = lib.LoadFromAssets();
    Resources::SetRoot(root);
    Resources::ClearCache();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("UI/Sprites.json"), std::string::npos);
    EXPECT_EQ(lib.Count(), 0u);
    EXPECT_FALSE(lib.Find("btn_fight").known);
    // Loading logs the failure as well as returning it, unlike the validator run above.
    EXPECT_TRUE(log.Contains("UI/Sprites.json"));
}

} // namespace
