// `--validate`, "cinematics": the generated cinematics pass; broken ones give one line per fault, each with
// its file and JSON path.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/tables/ConfigDataManager.h"
#include "data/tables/ValidatorTestBase.h"
#include "engine/core/Log.h"
#include "engine/data/AssetValidator.h"
#include "engine/physics/LayerSettings.h"
#include "framework/ProcessState.h"

namespace {

// Runs the "cinematics" validator twice: once over the untouched assets, where it must report
// nothing, and once after two broken pairs of files are written in. Each pair is a timeline and a
// cut scene whose TimelinePlayer names it, because most of the rules compare the two. The second
// test then checks the number of errors as well as the text of each, so a missing line and a
// surplus one both fail.
class CinematicsValidatorTest : public ValidatorTestBase {
protected:
    CinematicsValidatorTest() : ValidatorTestBase({"UltimateCutSceneData", "Timelines", "Settings", "Audio"},
                                                  {"cinematics"}) {}
};

TEST_F(CinematicsValidatorTest, TheGeneratedCinematicsPass) {
    auto names = engine::AssetValidator::Names();
    // A validator missing from the list might simply return no errors, and the loop below would
    // then pass without checking anything.
    EXPECT_NE(std::find(names.begin(), names.end(), "cinematics"), names.end());
    // ADD_FAILURE does not stop the test, so one run shows every error.
    for (const std::string& e : Validate()) ADD_FAILURE() << e;
}

TEST_F(CinematicsValidatorTest, BrokenCinematicsGiveOneLinePerFault) {
    // Two sound actions with one name, a hit action without a hit event and one with no index, an action
    // value 7, a sound that does not exist, the fog after the end; a timeline without the idle clip and the
    // environment output.
    assets->Write("Timelines/Broken_Ultimate.json", R"({"duration": 2, "tracks": [
        {"type": "animation", "name": "Enemy", "clips": [{"duration": 2, "clip": "idle", "name": "Idle"}]}]})");
    // The second event's time of 0.2 comes after the first one's 0.5, which breaks the ascending
    // order. The fog value 3 lies past the timeline's duration of 2. A hitIndex of 0 counts as no
    // index.
    assets->Write("UltimateCutSceneData/Broken_Ultimate.json", R"({"name": "Broken_Ultimate", "components": [
        {"type": "TimelinePlayer", "timeline": "Timelines/Broken_Ultimate"},
        {"type": "BaseSkillCutSceneTimeLine", "playableDirector": ":TimelinePlayer", "frameStartFadeBg": 3,
         "cutSceneTimeLineData": {"arrayEventAction": [
           {"arrayActionSkill": [0, 0, 2, 7], "durationAction": 0.5, "arrayNameSound": ["no_such_sound"],
            "arrayHitEvents": []},
           {"arrayActionSkill": [2], "durationAction": 0.2, "arrayHitEvents": [{"hitIndex": 0}]}]}}]})");
    // A short intro, an effect named after no boss, no "Idle_Player" clip.
    assets->Write("Timelines/Cutscene_BigBoss_Intro.json", R"({"duration": 4, "tracks": [
        {"type": "animation", "name": "Player", "clips": [{"duration": 4, "clip": "idle"}]},
        {"type": "animation", "name": "Enemy", "clips": [{"duration": 4, "clip": "idle"}]}]})");
    // The 4 s timeline is under the 5.766667 s minimum. It also has no "Idle_Opponent" clip and no
    // "Environment" track, but the list below expects no error for either: those belong to the
    // ultimate's component, not to BaseCutSceneBoss.
    assets->Write("UltimateCutSceneData/Cutscene_BigBoss_Intro.json", R"({"name": "Cutscene_BigBoss_Intro", "components": [
        {"type": "TimelinePlayer", "timeline": "Timelines/Cutscene_BigBoss_Intro"},
        {"type": "BaseCutSceneBoss", "playableDirector": ":TimelinePlayer", "listVFX": [{"nameBigBoss": "Nobody"}]}]})");
    std::vector<std::string> errors = Validate();
    // Sorting only keeps the printout of a failure in a steady order; the search below does not
    // depend on it.
    std::sort(errors.begin(), errors.end());
    // Nine lines for the ultimate and three for the intro, without the directory in front of the
    // file name. A new fault in the JSON above needs its own line here.
    const std::vector<std::string> wantEnds = {
        "Broken_Ultimate.json: $.components[1].cutSceneTimeLineData.arrayEventAction[0].arrayActionSkill: action 7 is not -1 to 4",
        "Broken_Ultimate.json: $.components[1].cutSceneTimeLineData.arrayEventAction[0].arrayHitEvents: fewer hit events than hit actions",
        "Broken_Ultimate.json: $.components[1].cutSceneTimeLineData.arrayEventAction[0].arrayNameSound: fewer sound names than sound or stop actions",
        "Broken_Ultimate.json: $.components[1].cutSceneTimeLineData.arrayEventAction[0].arrayNameSound[0]: no sound \"no_such_sound\" in the sound table",
        "Broken_Ultimate.json: $.components[1].cutSceneTimeLineData.arrayEventAction[1].arrayHitEvents[0].hitIndex: a hit needs a hit index",
        "Broken_Ultimate.json: $.components[1].cutSceneTimeLineData.arrayEventAction[1].durationAction: events must be in ascending time",
        "Broken_Ultimate.json: $.components[1].frameStartFadeBg: the fog must come back before the timeline ends",
        "Broken_Ultimate.json: $.components[1].playableDirector: timeline Timelines/Broken_Ultimate has no \"Enemy\" animation output with an \"Idle_Opponent\" clip",
        "Broken_Ultimate.json: $.components[1].playableDirector: timeline Timelines/Broken_Ultimate has no \"Environment\" output",
        "Cutscene_BigBoss_Intro.json: $.components[1].listVFX[0].nameBigBoss: \"Nobody\" is not a big boss",
        "Cutscene_BigBoss_Intro.json: $.components[1].playableDirector: the intro is shorter than 5.766667 s (a repeated intro starts there)",
        "Cutscene_BigBoss_Intro.json: $.components[1].playableDirector: timeline Timelines/Cutscene_BigBoss_Intro has no \"Player\" animation output with an \"Idle_Player\" clip",
    };
    // Checked first because the loop below only looks for wanted lines and would not notice an
    // extra error.
    ASSERT_EQ(errors.size(), wantEnds.size()) << ::testing::PrintToString(errors);
    // No wanted line is the end of another, so with equal counts each error is matched exactly
    // once.
    for (const std::string& want : wantEnds) {
        const bool found = std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
            // The length test must come first: for a shorter error the unsigned subtraction would
            // wrap and compare would throw.
            return e.size() >= want.size() && e.compare(e.size() - want.size(), want.size(), want) == 0;
        });
        EXPECT_TRUE(found) << want;
    }
}

} // namespace
