// `--validate` over the fighters' content: the authored content passes; a bad clip name, a bad hit record, a
// broken link and a broken base template each give one line naming the file and the JSON path.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/tables/ValidatorTestBase.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/AssetValidator.h"
#include "engine/physics/LayerSettings.h"
#include "framework/ProcessState.h"

namespace {

// Runs the asset validators over a copy of the content and checks the lines they report. Apart
// from the first test, which expects no line at all, each test spoils one thing in that copy
// through assets, calls Validate() and searches the result for the file and JSON path. Where a
// single fault must give a single line the count is checked too; where it can set off further
// checks, the tests accept other lines beside the expected one.
class FightValidatorTest : public ValidatorTestBase {
protected:
    // The folders the fighters' checks read beyond the tables' copy, and the two validators that read the
    // fighters' content.
    FightValidatorTest() : ValidatorTestBase({"EffectHit", "UltimateCutSceneData", "Materials", "Audio", "Settings"},
                                             {"tables", "fighters"}) {}
};

TEST_F(FightValidatorTest, TheAuthoredContentPasses) {
    auto names = engine::AssetValidator::Names();
    // Without this check the test would also pass if the fighters validator were not registered,
    // since nothing would then report an error.
    EXPECT_NE(std::find(names.begin(), names.end(), "fighters"), names.end());
    for (const std::string& e : Validate()) ADD_FAILURE() << e;
}

TEST_F(FightValidatorTest, ABadClipNameOfAComboStepIsOneLine) {
    // The assertion stops the test when the replacement fails; otherwise it would go on to judge
    // unspoiled content. Corvin_combat_02 belongs to the second step, hence index 1 in the
    // expected path.
    ASSERT_TRUE(assets->Replace("CharacterInfo/Corvin.json", "\"nameAnimOriginal\": \"Corvin_combat_02\"",
                                "\"nameAnimOriginal\": \"Corvin_combat_2x\""));
    const auto errors = Validate();
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors.front());
    EXPECT_NE(errors[0].find("CharacterInfo/Corvin.json: $.listConfigCombat[1].nameAnimOriginal"), std::string::npos)
        << errors[0];
}

TEST_F(FightValidatorTest, ABadHitRecordIsOneLine) {
    // Only the width becomes 0 while the height stays 0.8, so one bad side is enough to reject the
    // size.
    ASSERT_TRUE(assets->Replace("CharacterInfo/Talvok.json", "\"size\": {\"x\": 0.9, \"y\": 0.8}", "\"size\": {\"x\": 0, \"y\": 0.8}"));
    const auto errors = Validate();
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors.front());
    EXPECT_NE(errors[0].find("CharacterInfo/Talvok.json: $.listConfigCombat[0].hitEvent.hitCollider.size"), std::string::npos)
        << errors[0];
}

TEST_F(FightValidatorTest, ALinkToAMissingTemplateIsOneLine) {
    assets->Remove("Prefabs/Skills/Corvin/CorvinSkill.json");
    assets->Use();
    const auto errors = Validate();
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors.front());
    // The link in the message has no .json ending, unlike the file removed above.
    EXPECT_NE(errors[0].find("CharacterInfo/Corvin.json: $.skillData.templateLink: no template 'Prefabs/Skills/Corvin/CorvinSkill'"),
              std::string::npos)
        << errors[0];
}

TEST_F(FightValidatorTest, ASkillTemplateOfTheWrongKindIsNamed) {
    ASSERT_TRUE(assets->Replace("Prefabs/Skills/Tarrax/TarraxUltimate.json", "\"type\": \"TarraxUltimate\"", "\"type\": \"BaseEffect\""));
    const auto errors = Validate();
    // The number of lines is left open here, but the one about the root must come first.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("Prefabs/Skills/Tarrax/TarraxUltimate.json: $.components: the root needs a BaseSkill"),
              std::string::npos)
        << errors[0];
}

TEST_F(FightValidatorTest, ABaseTemplateWithoutItsFighterOrWithTheWrongTagIsNamed) {
    ASSERT_TRUE(assets->Replace("Characters/NPC.json", "\"tag\": \"NPC\"", "\"tag\": \"PLAYER\""));
    const auto errors = Validate();
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors.front());
    EXPECT_NE(errors[0].find("Characters/NPC.json: $.children[0].tag: the body is tagged \"NPC\""), std::string::npos)
        << errors[0];
}

TEST_F(FightValidatorTest, TheBossTemplateNeedsItsOwnFighterAndBrain) {
    ASSERT_TRUE(assets->Replace("Characters/NPC_Boss.json", "{\"type\": \"AIBossControl\"}", "{\"type\": \"AIControl\"}"));
    const auto errors = Validate();
    // The whole list is searched because the line about the brain need not be the first.
    const auto named = std::find_if(errors.begin(), errors.end(), [](const std::string& e) {
        return e.find("Characters/NPC_Boss.json: $.components: a big boss needs its AIBossControl") != std::string::npos;
    });
    EXPECT_NE(named, errors.end()) << (errors.empty() ? "no error" : errors.front());
}

TEST_F(FightValidatorTest, AGapInTheAIIdsNamesTheRecord) {
    // The comma in the pattern keeps it from matching longer ids that begin with 4. The record at
    // index 4 then carries id 14, which breaks the run of ids, and the error names the record by
    // its index.
    ASSERT_TRUE(assets->Replace("DataTable/ConfigAI.json", "\"id\": 4,", "\"id\": 14,"));
    const auto errors = Validate();
    // The levels that name AI 4 are reported too.
    const auto named = std::find_if(errors.begin(), errors.end(), [](const std::string& e) {
        return e.find("DataTable/ConfigAI.json: $.records[4].id") != std::string::npos;
    });
    EXPECT_NE(named, errors.end()) << (errors.empty() ? "no error" : errors.front());
}

} // namespace
