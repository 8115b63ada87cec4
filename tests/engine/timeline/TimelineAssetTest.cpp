/*
 * Checks how timeline JSON becomes a TimelineAsset, and how bad input is reported. The first tests
 * parse JSON held in memory and compare the fields, the written form and the exact error text. The
 * file tests then go through the resource loader in a temporary folder and on to a TimelinePlayer,
 * which shows how a timeline shared from a file is kept apart from a player's own edits. The last
 * test puts the same format inside a template, where error paths continue from the enclosing
 * document.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/timeline/TimelineAsset.h"
#include "engine/timeline/TimelinePlayer.h"

using namespace engine;

namespace {

TEST(TimelineAssetTest, ReadsTracksByNameAndSortsThem) {
    Json j;
    ASSERT_TRUE(ParseJson(R"({
      // comments are fine
      "tracks": [
        {"type": "animation", "name": "Enemy", "clips": [
            {"start": 1.0, "duration": 0.5, "clip": "beaten_Ultimate_02", "speed": 2},
            {"start": 0.0, "duration": 1.0, "clip": "beaten_Ultimate_01", "name": "Idle_Opponent", "loop": true}]},
        {"type": "activation", "name": "Effects", "target": "effects/Flash", "postPlayback": "leaveAsIs",
         "clips": [{"start": 0.25, "duration": 0.5}]},
        {"type": "signal", "name": "Events", "signals": [{"time": 2.5, "name": "End"}, {"time": 0.5, "name": "Hit"}]},
        {"type": 3, "name": "Camera", "clips": [{"start": 0, "duration": 2, "camera": "CamA"}],
         "keys": [{"time": 1, "position": [0, 1, -10]}, {"time": 0, "fieldOfView": 40}]}
      ]})",
                          j));
    TimelineAsset a;
    std::string error;
    ASSERT_TRUE(TimelineAsset::Parse(j, a, &error)) << error;
    ASSERT_EQ(a.tracks.size(), 4u);
    EXPECT_EQ(a.tracks[0].type, TimelineTrackType::Animation);
    // The file lists this clip second.
    EXPECT_EQ(a.tracks[0].clips[0].clip, "beaten_Ultimate_01"); // sorted by start
    EXPECT_EQ(a.tracks[0].clips[0].name, "Idle_Opponent");
    EXPECT_TRUE(a.tracks[0].clips[0].loop);
    EXPECT_EQ(a.tracks[0].clips[1].speed, 2.0);
    EXPECT_EQ(a.tracks[1].postPlayback, TimelinePostPlayback::LeaveAsIs);
    EXPECT_EQ(a.tracks[1].target, "effects/Flash");
    EXPECT_EQ(a.tracks[2].signals[0].name, "Hit");
    // The file gives this type as the number 3, which reads the same as the name "camera".
    EXPECT_EQ(a.tracks[3].type, TimelineTrackType::Camera);
    // Keys are ordered by time too, so the one at 0 comes first although the file lists it last.
    EXPECT_EQ(a.tracks[3].keys[0].fieldOfView, 40.0f);
    EXPECT_EQ(a.tracks[3].keys[1].position, glm::vec3(0, 1, -10));
    // The file gives no duration, so the latest content counts: clips end at 1.5, 0.75 and 2, and
    // the last signal is at 2.5. The explicit 4.0 below takes precedence over that.
    EXPECT_EQ(a.Duration(), 2.5); // the last signal
    a.duration = 4.0;
    EXPECT_EQ(a.Duration(), 4.0);

    // Written back by name, and read again to the same thing.
    TimelineAsset again;
    ASSERT_TRUE(TimelineAsset::Parse(ToJson(a), again, &error)) << error;
    // Comparing the written forms also covers fields that the checks above do not look at.
    EXPECT_EQ(ToJson(again), ToJson(a));
    EXPECT_EQ(ToJson(a)["tracks"][1]["type"], "activation");
}

TEST(TimelineAssetTest, TracksByOutputNameAndTheFootIkFlagReadBack) {
    Json j;
    ASSERT_TRUE(ParseJson(R"({"tracks": [
        {"type": "animation", "name": "Enemy", "clips": [{"duration": 1, "clip": "a", "applyFootIK": false}]},
        {"type": "activation", "name": "Fx", "clips": [{"duration": 1}]},
        {"type": "animation", "name": "Enemy", "clips": [{"duration": 1, "clip": "b"}]}]})",
                          j));
    TimelineAsset a;
    std::string error;
    ASSERT_TRUE(TimelineAsset::Parse(j, a, &error)) << error;
    // The pointers lead to the asset's own tracks in file order, so enemy[1] is tracks[2], and the
    // edit through it below ends up in the written JSON.
    const std::vector<TimelineTrack*> enemy = a.OutputTracks("Enemy");
    ASSERT_EQ(enemy.size(), 2u);
    EXPECT_EQ(enemy[0]->clips[0].clip, "a");
    EXPECT_EQ(enemy[1]->clips[0].clip, "b");
    EXPECT_TRUE(a.OutputTracks("Player").empty());
    EXPECT_FALSE(enemy[0]->clips[0].applyFootIK);
    EXPECT_TRUE(enemy[1]->clips[0].applyFootIK) << "on unless the file says otherwise";
    enemy[1]->clips[0].applyFootIK = false;
    TimelineAsset again;
    ASSERT_TRUE(TimelineAsset::Parse(ToJson(a), again, &error)) << error;
    // A missing flag means true, so ToJson has to write the false out for it to survive.
    EXPECT_FALSE(again.tracks[2].clips[0].applyFootIK);
}

TEST(TimelineAssetTest, BadTimelinesNameThePathOfEveryProblem) {
    struct Case {
        const char* name;
        const char* json;
        std::string error;
    };
    // A message is the path of the value from the root $, then the reason. Misspelt fields are
    // errors rather than being ignored, and several problems come back in one text, a line each.
    // An empty signal name is reported like a missing one.
    const Case cases[] = {
        {"NotAnObject", R"([])", "$: expected an object, got an array"},
        {"UnknownTopField", R"({"lenght": 2})", "$.lenght: unknown field"},
        {"UnknownClipField", R"({"tracks":[{"type":"activation","clips":[{"strat":1}]}]})", "$.tracks[0].clips[0].strat: unknown field"},
        {"UnknownType", R"({"tracks":[{"type":"audio"}]})",
         "$.tracks[0].type: unknown value 'audio' (expected one of activation, animation, signal, camera)"},
        {"WrongValueType", R"({"tracks":[{"type":"signal","signals":[{"time":"soon","name":"a"}]}]})",
         "$.tracks[0].signals[0].time: expected a number, got a string"},
        {"NegativeDuration", R"({"duration": -1})", "$.duration: must be 0 or more"},
        {"NegativeStart", R"({"tracks":[{"type":"activation","clips":[{"start":-0.5,"duration":1}]}]})",
         "$.tracks[0].clips[0].start: must be 0 or more"},
        {"AnimationWithoutClip", R"({"tracks":[{"type":"animation","clips":[{"duration":1}]}]})",
         "$.tracks[0].clips[0].clip: an animation clip names the clip it plays"},
        {"ShotWithoutCamera", R"({"tracks":[{"type":"camera","clips":[{"duration":1}]}]})",
         "$.tracks[0].clips[0].camera: a camera shot names its camera object"},
        {"UnnamedSignal", R"({"tracks":[{"type":"signal","signals":[{"time":1}]}]})", "$.tracks[0].signals[0].name: a signal needs a name"},
        {"SignalsOnActivation", R"({"tracks":[{"type":"activation","signals":[{"time":1,"name":"a"}]}]})",
         "$.tracks[0].signals: only a signal track has signals"},
        {"ClipsOnSignalTrack", R"({"tracks":[{"type":"signal","clips":[{"duration":1}]}]})",
         "$.tracks[0].clips: a signal track has signals, not clips"},
        {"KeysOnAnimation", R"({"tracks":[{"type":"animation","keys":[{"time":0}]}]})", "$.tracks[0].keys: only a camera track has keys"},
        {"SeveralProblems", R"({"duration":-2,"tracks":[{"type":"signal","signals":[{"time":-1,"name":""}]}]})",
         "$.duration: must be 0 or more\n$.tracks[0].signals[0].time: must be 0 or more\n$.tracks[0].signals[0].name: a signal needs a name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json j;
        ASSERT_TRUE(ParseJson(c.json, j));
        TimelineAsset a;
        // A marker that shows whether a failed Parse wrote to its output: in the NegativeDuration
        // case a partial result would leave -1 here.
        a.duration = 7.0;
        std::string error;
        EXPECT_FALSE(TimelineAsset::Parse(j, a, &error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(a.duration, 7.0); // untouched
    }
}

// Files load by resource path; a temporary assets folder keeps the test off the real content.
class TimelineFileTest : public ::testing::Test {
protected:
    // The process id in the folder name keeps test processes that run at the same time apart. The
    // cache is emptied after the root changes, so that a path loaded under the old root is read
    // afresh from this folder.
    void SetUp() override {
        mPreviousRoot = Resources::Root();
        mDir = std::filesystem::temp_directory_path() / ("kf_timeline_" + std::to_string(::getpid()));
        std::filesystem::create_directories(mDir / "Timelines");
        Resources::SetRoot(mDir.string());
        Resources::ClearCache();
    }
    // Puts the earlier root back and empties the cache before deleting the folder, so later tests
    // in this process neither look in a removed directory nor get timelines cached from it.
    void TearDown() override {
        Resources::SetRoot(mPreviousRoot);
        Resources::ClearCache();
        std::filesystem::remove_all(mDir);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is written
    // out before the next Load. The name goes without its extension, as in a resource path.
    void Write(const std::string& name, const std::string& text) { std::ofstream(mDir / "Timelines" / (name + ".json")) << text; }

    std::filesystem::path mDir;
    std::string mPreviousRoot;
};

TEST_F(TimelineFileTest, LoadsFilesAndReportsBadOnesWithTheirFile) {
    Write("Good", R"({"duration": 1.5, "tracks": [{"type": "signal", "signals": [{"time": 1, "name": "Hit"}]}]})");
    Write("Bad", R"({"tracks": [{"type": "signal", "signals": [{"time": -1, "name": "Hit"}]}]})");
    auto good = TimelineAsset::Load("Timelines/Good");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->Duration(), 1.5);

    LogCapture log;
    std::string error;
    // A rejected file gives a null result and reports the problem twice, in the error string and
    // in the log, with the file's path in front of the JSON path.
    EXPECT_FALSE(TimelineAsset::Load("Timelines/Bad", &error));
    EXPECT_NE(error.find("Timelines/Bad.json: $.tracks[0].signals[0].time: must be 0 or more"), std::string::npos) << error;
    EXPECT_TRUE(log.Contains("Timelines/Bad.json: $.tracks[0].signals[0].time"));
    EXPECT_FALSE(TimelineAsset::Load("Timelines/Missing", &error));

    // A player plays the file named in its field, and refuses a bad one.
    Engine engine;
    auto* player = GameObject::Create("Director")->AddComponent<TimelinePlayer>();
    player->timeline = "Timelines/Good";
    EXPECT_TRUE(player->Play());
    EXPECT_EQ(player->Duration(), 1.5);
    // Its own copy of the file's timeline: the running pass keeps the file's, the next Play takes the copy.
    player->timeUpdateMode = TimelineUpdateMode::Manual;
    std::vector<std::string> heard;
    player->AddSignalListener([&](const TimelineSignalEvent& e) { heard.push_back(e.name); });
    // The edit is made during the first pass, so the first Advance to 1.0 still reports "Hit".
    // Stop and Play switch to the copy, and the second Advance over the same signal reports
    // "Edited".
    player->EditableAsset().tracks[0].signals[0].name = "Edited";
    player->Advance(1.0);
    player->Stop();
    player->Play();
    player->Advance(1.0);
    EXPECT_EQ(heard, (std::vector<std::string>{"Hit", "Edited"}));
    EXPECT_EQ(TimelineAsset::Load("Timelines/Good")->tracks[0].signals[0].name, "Hit"); // the file is untouched

    auto* broken = GameObject::Create("Broken")->AddComponent<TimelinePlayer>();
    broken->timeline = "Timelines/Bad";
    EXPECT_FALSE(broken->Play());
    EXPECT_EQ(broken->State(), TimelinePlayState::Stopped);
}

TEST(TimelineTemplateTest, AnInlineTimelineIsATemplateField) {
    Engine engine;
    // The asset field takes the same JSON as a timeline file, and the enum fields are given by
    // name.
    auto tpl = Template::FromText(R"({"name": "Cutscene", "components": [{"type": "TimelinePlayer", "wrapMode": "loop",
        "timeUpdateMode": "unscaledGameTime", "asset": {"duration": 2, "tracks": [{"type": "signal", "signals": [{"time": 1, "name": "Hit"}]}]}}]})");
    std::vector<TemplateError> errors;
    GameObject* root = tpl->Instantiate(nullptr, &errors);
    ASSERT_TRUE(errors.empty()) << errors.front().Text();
    auto* player = root->GetComponent<TimelinePlayer>();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->wrapMode, TimelineWrapMode::Loop);
    EXPECT_EQ(player->timeUpdateMode, TimelineUpdateMode::UnscaledGameTime);
    EXPECT_EQ(player->Duration(), 2.0);

    auto bad = Template::FromText(R"({"components": [{"type": "TimelinePlayer", "asset": {"tracks": [{"type": "signal",
        "signals": [{"time": 1}]}]}}]})", "Cutscene.json");
    // Check finds the problem without instantiating the template. The path inside the asset is
    // appended to the component field that holds it, so the message leads to the spot in the outer
    // document.
    const auto problems = bad->Check();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].Text(), "Cutscene.json: $.components[0].asset.tracks[0].signals[0].name: a signal needs a name");
}

} // namespace
