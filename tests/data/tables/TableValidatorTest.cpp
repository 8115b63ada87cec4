#include <gtest/gtest.h>

#include <filesystem>

#include "TempAssets.h"
#include "data/tables/TableValidator.h"
#include "engine/core/Log.h"
#include "engine/data/AssetValidator.h"
#include "engine/data/Json.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(__FILE__).parent_path() / "fixtures";

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(TableValidation, AuthoredContentPasses) {
    TempAssets assets; // the real content, read through a private root
    std::vector<std::string> errors;
    bool ok = ValidateGameTables(errors);
    for (const auto& e : errors) ADD_FAILURE() << e;
    EXPECT_TRUE(ok);
}

TEST(TableValidation, RegisteredWithTheAssetValidator) {
    auto names = engine::AssetValidator::Names();
    EXPECT_NE(std::find(names.begin(), names.end(), "tables"), names.end());
    TempAssets assets;
    assets.Remove("DataTable/ConfigBooster.json");
    assets.Use();
    engine::LogCapture quiet;
    auto errors = engine::AssetValidator::Run("tables");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("ConfigBooster"), std::string::npos) << errors[0];
}

// The broken fixture is a set of JSON patches over the authored content; expected.json lists the one message
// each fault must give.
TEST(TableValidation, BrokenFixtureGivesOneMessagePerFault) {
    TempAssets assets;
    const fs::path dir = kFixtures / "broken";
    ASSERT_TRUE(fs::exists(dir)) << dir;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        const std::string suffix = ".patch.json";
        if (!entry.is_regular_file() || name.size() <= suffix.size() || name.substr(name.size() - suffix.size()) != suffix) continue;
        std::string rel = fs::relative(entry.path(), dir).generic_string();
        rel = rel.substr(0, rel.size() - suffix.size()) + ".json";
        engine::Json patch, target;
        ASSERT_TRUE(engine::ParseJson(ReadFile(entry.path()), patch)) << rel;
        ASSERT_TRUE(engine::ParseJson(assets.Read(rel), target)) << rel;
        assets.Write(rel, target.patch(patch).dump(1));
    }
    assets.Use();

    engine::Json expected;
    ASSERT_TRUE(engine::ParseJson(ReadFile(dir / "expected.json"), expected));
    engine::LogCapture quiet;
    std::vector<std::string> errors;
    EXPECT_FALSE(ValidateGameTables(errors));

    std::vector<bool> used(errors.size(), false);
    for (const auto& fault : expected) {
        const std::string tail = fault["file"].get<std::string>() + ": " + fault["path"].get<std::string>() + ": " +
                                 fault["what"].get<std::string>();
        bool found = false;
        for (size_t i = 0; i < errors.size() && !found; ++i) {
            const auto& e = errors[i];
            if (!used[i] && e.size() >= tail.size() && e.compare(e.size() - tail.size(), tail.size(), tail) == 0) used[i] = found = true;
        }
        EXPECT_TRUE(found) << "no message ends with: " << tail;
    }
    for (size_t i = 0; i < errors.size(); ++i) EXPECT_TRUE(used[i]) << "unexpected message: " << errors[i];
}

} // namespace
