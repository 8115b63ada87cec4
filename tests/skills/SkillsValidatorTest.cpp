// `--validate`, "skills": the generated content passes; a broken default-kit template gives exactly one line
// per fault (file and JSON path) and the validator changes no file.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/tables/ValidatorTestBase.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/AssetValidator.h"
#include "engine/physics/LayerSettings.h"
#include "framework/ProcessState.h"

namespace {

class SkillsValidatorTest : public ValidatorTestBase {
protected:
    SkillsValidatorTest() : ValidatorTestBase({"EffectHit", "UltimateCutSceneData", "Settings"}, {"skills"}) {}
};

TEST_F(SkillsValidatorTest, TheGeneratedContentPasses) {
    auto names = engine::AssetValidator::Names();
    EXPECT_NE(std::find(names.begin(), names.end(), "skills"), names.end());
    for (const std::string& e : Validate()) ADD_FAILURE() << e;
}

TEST_F(SkillsValidatorTest, ABrokenTemplateGivesOneLinePerFaultAndChangesNothing) {
    const std::string file = "Prefabs/Skills/Default/DefaultUltimate.json";
    // One phase only (the kit starts two), its events out of order with an action value 9, a clip and a sound
    // that do not exist, and effect records without hit events.
    const std::string broken = R"({"name": "DefaultUltimate", "tag": "UNTIMATE_SKILL", "components": [
      {"type": "DefaultUltimate", "boxCollider2D": "HitBox:BoxCollider2D", "listAnimationInfo": [
        {"nameAnim": "ultimate_01", "nameAnimOriginal": "NoSuchClip",
         "arrayEventAction": [{"arrayEnumActionSkill": [6], "durationAction": 0.5},
                              {"arrayEnumActionSkill": [9], "durationAction": 0.2}],
         "arrayNameSound": ["no_such_sound"],
         "arrayEffectDatas": [{"intPoolData": {"namePoolObject": "normalHitEffect",
                                               "templateLink": "Prefabs/Effects/normalHitEffect", "num": 1}}]}]}],
      "children": [{"name": "HitBox", "components": [{"type": "BoxCollider2D"}]}]})";
    assets->Write(file, broken);
    assets->Use();
    const auto errors = Validate();
    const std::string at = file + ": $.components[0]";
    const std::vector<std::string> want = {
        at + ".listAnimationInfo[0].nameAnimOriginal",           // once per hero of the kit
        at + ".listAnimationInfo[0].arrayEventAction[1].durationAction",
        at + ".listAnimationInfo[0].arrayEventAction[1].arrayEnumActionSkill[0]",
        at + ".listAnimationInfo[0].arrayEffectDatas",
        at + ".listAnimationInfo[0].arrayNameSound[0]",
        at + ".listAnimationInfo",                               // the kit's own rule: two phases
    };
    // The clip is missing for each of the four heroes who share the kit: four lines for that path.
    size_t clipLines = 0;
    for (const std::string& e : errors)
        if (e.find(want[0]) != std::string::npos) ++clipLines;
    EXPECT_EQ(clipLines, 4u);
    for (size_t i = 1; i < want.size(); ++i) {
        const size_t n = static_cast<size_t>(std::count_if(errors.begin(), errors.end(), [&](const std::string& e) {
            return e.find(want[i] + ":") != std::string::npos;
        }));
        EXPECT_EQ(n, 1u) << want[i];
    }
    EXPECT_EQ(errors.size(), 4u + want.size() - 1) << ::testing::PrintToString(errors);
    EXPECT_EQ(assets->Read(file), broken) << "the validator writes nothing";
}

TEST_F(SkillsValidatorTest, ABulletWithASpawnEventAndNoHitEventsAndAWrongTagIsRejected) {
    const std::string file = "Prefabs/Skills/Boss/Boss_Hit_03.json";
    ASSERT_TRUE(assets->Replace(file, "\"tag\": \"SMALL_SKILL\"", "\"tag\": \"UNTIMATE_SKILL\""));
    std::string text = assets->Read(file);
    const auto from = text.find("\"arrayHitEvents\": [");
    ASSERT_NE(from, std::string::npos);
    // Empty the hit events: the spawn event would read a missing hit event.
    int depth = 0;
    size_t end = from + std::string("\"arrayHitEvents\": ").size();
    for (size_t i = end; i < text.size(); ++i) {
        if (text[i] == '[') ++depth;
        if (text[i] == ']' && --depth == 0) {
            end = i + 1;
            break;
        }
    }
    text.replace(from, end - from, "\"arrayHitEvents\": []");
    assets->Write(file, text);
    assets->Use();
    const auto errors = Validate();
    ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find(file + ": $.tag"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find(file + ": $.components[0].listAnimationInfo[0].arrayHitEvents"), std::string::npos)
        << errors[1];
}

TEST_F(SkillsValidatorTest, ABonePrefixNoModelHasIsOneLine) {
    ASSERT_TRUE(assets->Replace("Prefabs/Skills/Default/DefaultSkill.json", "\"nameParentHand\": \"Character1_RightHand\"",
                                "\"nameParentHand\": \"Character1_Tail\""));
    assets->Use();
    const auto errors = Validate();
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("DefaultSkill.json: $.components[0].nameParentHand"), std::string::npos) << errors[0];
}

} // namespace
