/*
 * Tests the loading of config tables and the character cache built from them, first with the
 * shipped assets and then with one thing broken at a time. Init loads at once but delivers its
 * result when the engine ticks, so the tests tick before they look at the callback. A broken table
 * or base template fails the load, whereas a fault in one character's own assets leaves that
 * character out and the load succeeds. The end of the code checks how a part preview is centred.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "support/CaseNames.h"
#include "TempAssets.h"
#include "data/tables/ConfigDataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Log.h"

namespace {

using kftest::operator<<; // cases print as their names

// Tables and caches are static, so they are cleared before and after each test. The engine is a
// member and is destroyed after TearDown, so it is still alive when the tables are released.
class ConfigLoad : public ::testing::Test {
protected:
    void SetUp() override { ConfigDataManager::ResetForTests(); }
    void TearDown() override { ConfigDataManager::ResetForTests(); }

    ConfigDataManager* MakeManager() { return engine::GameObject::Create("Config")->AddComponent<ConfigDataManager>(); }

    engine::Engine engine;
};

TEST_F(ConfigLoad, EverythingLoadsInTheFrameOfInitAndTheCallbackRunsAtItsEnd) {
    ConfigDataManager* manager = MakeManager();
    int calls = 0;
    ConfigLoadResult got;
    manager->Init([&](const ConfigLoadResult& r) {
        ++calls;
        got = r;
    });
    // The tables are usable as soon as Init returns; the callback alone waits for the frame.
    EXPECT_TRUE(ConfigDataManager::AllTablesLoaded());
    EXPECT_TRUE(manager->InitDone());
    EXPECT_EQ(calls, 0); // not inside Init
    engine.Tick();
    ASSERT_EQ(calls, 1);
    EXPECT_TRUE(got.ok);
    EXPECT_TRUE(got.errors.empty()) << got.errors.front();

    // Every fighter record's character is cached, and heroes that share a model share one template.
    for (const auto& f : ConfigDataManager::configFighter->records) {
        // Checked before the at() below, which would throw on a missing key.
        ASSERT_TRUE(GameLoadData::allCharacterInfo.count(f.CharacterKey())) << f.levelData;
        ASSERT_NE(GameLoadData::allCharacterPower.at(f.CharacterKey()), nullptr);
    }
    // Equal sizes, together with the loop above, mean that no two fighter records share a
    // character key and that the cache has no strays.
    EXPECT_EQ(GameLoadData::allCharacterInfo.size(), ConfigDataManager::configFighter->records.size());
    EXPECT_NE(GameLoadData::allCharacterPrefabs.at("Char_Empty"), nullptr);
    for (const auto& boss : ConfigDataManager::configBigBossInfo->records)
        EXPECT_NE(GameLoadData::allCharacterPrefabs.at(boss.nameLinkBigBossPrefab), nullptr);
    for (const char* base : {"Player", "Npc", "NpcBigBoss"}) EXPECT_NE(GameLoadData::allBaseCharacterPrefabs.at(base), nullptr);
    ASSERT_NE(GameLoadData::idlePartControl, nullptr);
    EXPECT_GE(GameLoadData::idlePartControl->FindState("idle"), 0);
}

TEST_F(ConfigLoad, InitAfterCompletionReloadsNothing) {
    ConfigDataManager* manager = MakeManager();
    manager->Init(nullptr);
    engine.Tick();
    // The address is remembered so that the end of the test can tell whether the table object was
    // kept.
    auto* characters = ConfigDataManager::configCharacters.get();
    int calls = 0;
    manager->Init([&](const ConfigLoadResult& r) {
        EXPECT_TRUE(r.ok);
        ++calls;
    });
    // Even with nothing left to load, the callback is deferred to the next tick, so a caller can
    // rely on the same order both times.
    EXPECT_EQ(calls, 0);
    engine.Tick();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ConfigDataManager::configCharacters.get(), characters);
}

// One fault: the edit made to a temporary set of assets, and the fragments that its report must
// contain.
struct BrokenCase {
    const char* name;
    std::function<void(const TempAssets&)> breakIt;
    std::vector<std::string> messageParts; // every part appears in one reported line
};

// The shipped assets broken as the case says, loaded through the manager for one frame.
class BrokenLoad : public ::testing::TestWithParam<BrokenCase> {
protected:
    void SetUp() override {
        // The assets are broken and put into use before Init, because loading happens inside that
        // call. The log capture is a member and so is already listening.
        GetParam().breakIt(assets);
        assets.Use();
        manager = engine::GameObject::Create("Config")->AddComponent<ConfigDataManager>();
        manager->Init([this](const ConfigLoadResult& r) { got = r; });
        engine.Tick();
    }
    engine::Engine engine;
    TempAssets assets;
    engine::LogCapture log;
    ConfigDataManager* manager = nullptr;
    // Empty until the callback runs, which separates a load that never answered from one that
    // answered with a failure.
    std::optional<ConfigLoadResult> got;
};

// Faults that stop the load: the result is not ok and InitDone() stays false.
class ConfigLoadBroken : public BrokenLoad {};

TEST_P(ConfigLoadBroken, ReportsTheFaultAndTheCallerLearnsOfIt) {
    const auto& c = GetParam();
    ASSERT_TRUE(got.has_value()) << "the caller must hear of a failed load, not wait forever";
    EXPECT_FALSE(got->ok);
    EXPECT_FALSE(manager->InitDone());
    bool found = false;
    for (const auto& line : got->errors) {
        // The fragments must meet in a single line. For the wrong type that means the file, the
        // path $.records[1].id and "expected a number" together; spread over several errors they
        // do not count.
        bool all = true;
        for (const auto& part : c.messageParts) all = all && line.find(part) != std::string::npos;
        found = found || all;
    }
    EXPECT_TRUE(found) << c.name << ": " << (got->errors.empty() ? "no errors" : got->errors.front());
    EXPECT_GE(log.Count(engine::LogLevel::Error), 1);
}

// Paths in the messages count records from zero, so the entry with id 2 is reported as
// $.records[1]. The ASSERT around Replace fails the case if the text to be replaced is no longer
// in the shipped table, instead of loading unbroken assets.
INSTANTIATE_TEST_SUITE_P(
    Faults, ConfigLoadBroken,
    ::testing::Values(
        BrokenCase{"missing table", [](const TempAssets& a) { a.Remove("DataTable/ConfigMap.json"); }, {"ConfigMap.json"}},
        BrokenCase{"value of the wrong type",
                   [](const TempAssets& a) { ASSERT_TRUE(a.Replace("DataTable/ConfigMap.json", "\"id\": 2", "\"id\": \"two\"")); },
                   {"ConfigMap.json", "$.records[1].id", "expected a number"}},
        BrokenCase{"a table without records",
                   [](const TempAssets& a) { a.Write("DataTable/ConfigAI.json", "{\"primaryKeyName\": \"id\"}"); },
                   {"ConfigAI.json", "$.records: missing"}},
        BrokenCase{"text that is not JSON", [](const TempAssets& a) { a.Write("DataTable/ConfigAI.json", "{\"records\": [ }"); },
                   {"ConfigAI.json"}},
        BrokenCase{"missing base fighter template", [](const TempAssets& a) { a.Remove("Characters/NPC.json"); },
                   {"Characters/NPC"}}),
    kftest::CaseName());

// A character's own assets: each fault is an error line, and the load still ends ready (the boot goes on).
class ConfigLoadAbsent : public BrokenLoad {};

TEST_P(ConfigLoadAbsent, ReportsTheFaultAndTheLoadGoesOn) {
    const auto& c = GetParam();
    ASSERT_TRUE(got.has_value());
    EXPECT_TRUE(got->ok) << c.name;
    EXPECT_TRUE(manager->InitDone());
    // One fault must give exactly one entry, and the ASSERT also protects the absentAssets[0]
    // reads below.
    ASSERT_EQ(got->absentAssets.size(), 1u) << c.name;
    // The same line appears in both lists, so a result can be ok and still have errors; callers
    // must test ok, not whether errors is empty.
    EXPECT_EQ(got->errors, got->absentAssets) << "the validator still sees it";
    for (const auto& part : c.messageParts) EXPECT_NE(got->absentAssets[0].find(part), std::string::npos) << got->absentAssets[0];
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << "one line for the one fault";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ConfigLoadAbsent,
    ::testing::Values(
        BrokenCase{"missing character info", [](const TempAssets& a) { a.Remove("CharacterInfo/Talvok.json"); },
                   {"CharacterInfo/Talvok", "Talvok", "left out"}},
        BrokenCase{"missing character power", [](const TempAssets& a) { a.Remove("CharacterPower/Gale.json"); },
                   {"CharacterPower/Gale"}},
        BrokenCase{"bad combat move kind",
                   [](const TempAssets& a) {
                       ASSERT_TRUE(a.Replace("CharacterInfo/Corvin.json", "\"type\": \"ConfigHitDataCombat\"", "\"type\": \"Kick\""));
                   },
                   {"Corvin.json", "$.listConfigCombat[0].type", "Kick"}},
        BrokenCase{"missing model template", [](const TempAssets& a) { a.Remove("Prefabs/Characters/Ver_Color/Boss_FrostWarden.json"); },
                   {"Boss_FrostWarden", "Frost Warden"}}),
    kftest::CaseName());

TEST(ConfigLoadCache, AMissingCharacterDropsOnlyThatCharacter) {
    TempAssets assets;
    assets.Remove("CharacterInfo/Talvok.json");
    assets.Use();
    engine::LogCapture log;
    // LoadAll is called directly, with no engine or manager, and returns its result at once
    // instead of through a callback.
    ConfigLoadResult r = ConfigDataManager::LoadAll();
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.absentAssets.size(), 1u);
    EXPECT_EQ(GameLoadData::allCharacterInfo.count("Talvok"), 0u);
    // Only the info file was removed, yet the power entry is gone too: a character is cached as a
    // whole or not at all.
    EXPECT_EQ(GameLoadData::allCharacterPower.count("Talvok"), 0u);
    EXPECT_EQ(GameLoadData::allCharacterInfo.count("Corvin"), 1u);
    EXPECT_EQ(GameLoadData::allCharacterInfo.size(), ConfigDataManager::configFighter->records.size() - 1);
    EXPECT_THROW(GameLoadData::Info("Talvok"), std::out_of_range);
    EXPECT_NO_THROW(GameLoadData::Info("Corvin"));
}

} // namespace

#include "engine/render/ShapeRenderer.h"

namespace {

TEST(PartPreview, UpdateCenterPutsTheShapesCentreOnTheParent) {
    engine::Engine engine;
    auto* holder = engine::GameObject::Create("Holder");
    holder->GetTransform().SetPosition({10.0f, 1.0f, 0.0f});
    auto* target = engine::GameObject::Create("Part", holder);
    target->GetTransform().SetLocalPosition({5.0f, 5.0f, 3.0f});
    auto* mesh = engine::GameObject::Create("Mesh", target);
    mesh->GetTransform().SetLocalPosition({0.5f, 0.0f, 0.0f});
    auto* shape = mesh->AddComponent<engine::ShapeRenderer>();
    shape->offset = {1.0f, 2.0f};
    shape->size = {2.0f, 4.0f};

    // Traced in world space: the target starts at (15, 6, 3), so the shape's centre is at (16.5,
    // 8, 3), which is (6.5, 7, 3) away from the holder at (10, 1, 0). Taking that off the local
    // position (5, 5, 3) gives (-1.5, -2, 0). The shape's size plays no part.
    ConfigDataManager::UpdateCenter(target, holder);
    // The shape's centre was 1.5 right and 2 up of the target; the target moves so it lands on the holder.
    const glm::vec3 local = target->GetTransform().LocalPosition();
    EXPECT_NEAR(local.x, -1.5f, 1e-5f);
    EXPECT_NEAR(local.y, -2.0f, 1e-5f);
    EXPECT_NEAR(local.z, 0.0f, 1e-5f); // the kept z of 3 is taken back to the holder's depth with the rest

    auto* bare = engine::GameObject::Create("Bare", holder);
    bare->GetTransform().SetLocalPosition({4.0f, 4.0f, 2.0f});
    ConfigDataManager::UpdateCenter(bare, holder);
    // With no shape to measure, x and y go to zero and the depth of 2 is kept, unlike the case
    // above, where z is moved too.
    EXPECT_EQ(bare->GetTransform().LocalPosition(), glm::vec3(0.0f, 0.0f, 2.0f));
}

} // namespace
