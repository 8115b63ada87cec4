/*
 * Checks scripted input at three depths: the parser alone, the player feeding a bare engine, and
 * the complete app run headless on a script. Parse turns JSON text into an InputScript or an error
 * text. InputScriptPlayer takes the parsed script and is asked before each engine tick whether it
 * is still running, so a test can sample input frame by frame. The whole runs write a script to a
 * temporary folder, start the app on it and judge the exit code, the stderr text and the files
 * left behind. The clock and the resource root are static state, so the fixtures put them back in
 * TearDown.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/InputScript.h"
#include "app/InputScriptPlayer.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "engine/input/Input.h"
#include "framework/time/DateTime.h"
#include "support/CaseNames.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using kftest::operator<<;

// The brackets here belong to the object's name: they hold no number, so the player does not read
// them as an index.
const std::string kHub = "[@CanvasManager]/UI/Menu/EditHeroMenu";

// The checked-in save of a player at story progress 9 (the first run's lesson hides the settings button).
std::string PlayedSaves() {
    fs::path assets = std::getenv("KF_ASSETS_DIR") ? std::getenv("KF_ASSETS_DIR") : "assets";
    // With a trailing slash the last path element is empty, and parent_path() would strip just the
    // slash. Dropping it first makes the next parent_path() reach the folder beside which tests/
    // lies: "/x/assets/" becomes "/x/assets", then "/x".
    if (assets.filename().empty()) assets = assets.parent_path();
    // Absolute, because a relative "saves" is looked up from the script's own folder, and these
    // scripts are written to a temporary one.
    return (fs::absolute(assets).parent_path() / "tests/app/scripts/saves/progress9-part32").string();
}

// ---- reading a script ----------------------------------------------------------------------------------------

struct BrokenScript {
    const char* name;
    const char* text;
    // A fragment that may stand anywhere in the error; the fixed prefix is checked separately.
    const char* message;
};

class InputScriptParseTest : public ::testing::TestWithParam<BrokenScript> {};

// The error must contain the row's fragment and also start with the script name handed to Parse;
// rfind with position 0 can match at the very start and nowhere else.
TEST_P(InputScriptParseTest, NamesWhatIsWrong) {
    std::string error;
    EXPECT_FALSE(InputScript::Parse("s.json", GetParam().text, &error));
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    EXPECT_EQ(error.rfind("input script s.json: ", 0), 0u) << error;
}

// Step numbers in the messages count from 1, so the bad second step of UnknownStep is "step 2".
// Where a step mixes two kinds, as in TwoKindsInOneStep, the error names "key" although "wait" is
// written first.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputScriptParseTest,
    ::testing::Values(
        BrokenScript{"NotJson", "{\"steps\": [", "not JSON"},
        BrokenScript{"NotAnObject", "[1, 2]", "must be an object"},
        BrokenScript{"NoSteps", "{}", "needs \"steps\""},
        BrokenScript{"UnknownTopLevel", "{\"steps\": [], \"speed\": 2}", "unknown member \"speed\""},
        BrokenScript{"UnknownStep", "{\"steps\": [{\"wait\": 1}, {\"jump\": 3}]}", "step 2 (jump): unknown step \"jump\""},
        BrokenScript{"TwoKindsInOneStep", "{\"steps\": [{\"wait\": 1, \"key\": \"Escape\"}]}", "step 1 (key): a step does one thing"},
        BrokenScript{"UnknownKey", "{\"steps\": [{\"key\": \"F13\"}]}", "step 1 (key): unknown key \"F13\""},
        BrokenScript{"NegativeWait", "{\"steps\": [{\"wait\": -1}]}", "step 1 (wait): \"wait\" must be a whole number"},
        BrokenScript{"ClickWithoutPath", "{\"steps\": [{\"click\": \"\"}]}", "step 1 (click): \"click\" must be a non-empty text"},
        BrokenScript{"UnknownStepMember", "{\"steps\": [{\"click\": \"A/B\", \"after\": 3}]}", "step 1 (click): unknown member \"after\""},
        BrokenScript{"DragWithoutDistance", "{\"steps\": [{\"drag\": \"A/B\"}]}", "step 1 (drag): needs \"by\""},
        BrokenScript{"AxisOutOfRange", "{\"steps\": [{\"axis\": \"Horizontal\", \"value\": 2}]}", "needs \"value\" from -1 to 1"},
        BrokenScript{"ClockNotUtc", "{\"steps\": [{\"clock\": {\"set\": \"2025-03-01 09:00:00\"}}]}", "must be a UTC time"},
        BrokenScript{"ClockBoth", "{\"steps\": [{\"clock\": {\"set\": \"2025-03-01T09:00:00Z\", \"advance\": 3}}]}", "exactly one of"},
        BrokenScript{"StartingClockAdvances", "{\"clock\": {\"advance\": 3}, \"steps\": []}", "must \"set\" a time"},
        BrokenScript{"MissingSaves", "{\"saves\": \"no/such/folder\", \"steps\": []}", "does not exist"},
        BrokenScript{"DamageToNobody", "{\"steps\": [{\"damage\": \"boss\", \"amount\": 5}]}",
                     "step 1 (damage): \"damage\" must be \"enemy\" or \"player\", not \"boss\""},
        BrokenScript{"DamageWithoutAmount", "{\"steps\": [{\"damage\": \"enemy\"}]}", "step 1 (damage): needs \"amount\""},
        BrokenScript{"DamageOfNothing", "{\"steps\": [{\"damage\": \"enemy\", \"amount\": 0}]}",
                     "step 1 (damage): \"amount\" must be a whole number of at least 1"},
        BrokenScript{"DamageInPart", "{\"steps\": [{\"damage\": \"player\", \"amount\": 2.5}]}",
                     "step 1 (damage): \"amount\" must be a whole number"},
        BrokenScript{"DamageWithFrames", "{\"steps\": [{\"damage\": \"enemy\", \"amount\": 9, \"frames\": 3}]}",
                     "step 1 (damage): unknown member \"frames\""}),
    kftest::CaseName());

TEST(InputScriptTest, ReadsEveryKindOfStepWithItsDefaults) {
    std::string error;
    auto script = InputScript::Parse("s.json", R"({
        // comments are allowed
        "failOnError": true,
        "steps": [
          {"click": "Root/Panel/Ok", "offset": [4, -2]},
          {"drag": "Root/Strip", "by": [-300, 0]},
          {"key": "Escape"}, {"button": "ATK", "frames": 3}, {"axis": "Horizontal", "value": -1},
          {"wait": 5}, {"waitFor": "Root/Panel", "timeout": 30}, {"clock": {"advance": 60}},
          {"screenshot": "out.png"}, {"damage": "enemy", "amount": 100000}
        ]})", &error);
    ASSERT_TRUE(script) << error;
    EXPECT_TRUE(script->failOnError);
    ASSERT_EQ(script->steps.size(), 10u);
    // The label keeps the last path element alone, and it is what later stands in parentheses in a
    // run's error.
    EXPECT_EQ(script->steps[0].label, "click Ok");
    EXPECT_EQ(script->steps[0].offset, glm::vec2(4, -2));
    EXPECT_EQ(script->steps[0].timeout, InputScript::kDefaultTimeoutFrames);
    // The drag gives no "frames", so this is the default length of a drag; the button after it
    // shows a given length being kept.
    EXPECT_EQ(script->steps[1].frames, 10);
    EXPECT_EQ(script->steps[3].frames, 3);
    // An axis step without "frames" sets holdAxis: the value stays on while the following steps
    // run.
    EXPECT_TRUE(script->steps[4].holdAxis);
    EXPECT_EQ(script->steps[6].timeout, 30);
    EXPECT_DOUBLE_EQ(script->steps[7].clock.advanceSeconds, 60.0);
    EXPECT_EQ(script->steps[8].label, "screenshot out.png");
    EXPECT_EQ(script->steps[9].label, "damage enemy 100000");
    EXPECT_EQ(script->steps[9].amount, 100000);
    EXPECT_EQ(script->steps[9].timeout, InputScript::kDefaultTimeoutFrames);
}

// ---- playing a script into an engine, without the game -------------------------------------------------------

class InputScriptPlayerTest : public ::testing::Test {
protected:
    void TearDown() override { engine::Clock::Reset(); }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. A script that
    // does not parse therefore fails the test but yields an empty script, so nothing dereferences
    // a missing one.
    InputScript Script(const std::string& text) {
        std::string error;
        auto script = InputScript::Parse("s.json", text, &error);
        EXPECT_TRUE(script) << error;
        return script ? *script : InputScript{};
    }
    engine::Engine engine;
};

// An index counts from zero among siblings of the same name, while "*" counts all children. Below
// List stand Cell, Spacer, Cell: Cell[1] skips the Spacer and is the third child, and *[1] is the
// Spacer.
TEST_F(InputScriptPlayerTest, PathsPickTheNthChildOfAName) {
    auto* root = engine::GameObject::Create("Root");
    auto* list = engine::GameObject::Create("List", root);
    engine::GameObject::Create("Cell", list);
    auto* other = engine::GameObject::Create("Spacer", list);
    auto* second = engine::GameObject::Create("Cell", list);
    auto* label = engine::GameObject::Create("Label", second);
    EXPECT_EQ(InputScriptPlayer::Resolve("Root/List/Cell[1]"), second);
    EXPECT_EQ(InputScriptPlayer::Resolve("Root/List/Cell[1]/Label"), label);
    EXPECT_EQ(InputScriptPlayer::Resolve("Root/List/*[1]"), other);
    // A leading slash changes nothing, and a name without an index means the first match.
    EXPECT_EQ(InputScriptPlayer::Resolve("/Root/List/Cell"), list->Children()[0].get());
    EXPECT_EQ(InputScriptPlayer::Resolve("Root/List/Cell[2]"), nullptr);
    // "x" is not a number, so the brackets are read as part of a name that no child has.
    EXPECT_EQ(InputScriptPlayer::Resolve("Root/List/Cell[x]"), nullptr);
    // Brackets around anything but a number are part of the name.
    auto* odd = engine::GameObject::Create("[@Odd]");
    EXPECT_EQ(InputScriptPlayer::Resolve("[@Odd]"), odd);
    std::string missing;
    EXPECT_EQ(InputScriptPlayer::Resolve("Root/List/Nope", &missing), nullptr);
    // The hint lists the children of the deepest element that was found, in order and with
    // repeated names kept, so a reader can work out the right index.
    EXPECT_EQ(missing, "below Root/List there is Cell, Spacer, Cell");
    EXPECT_EQ(InputScriptPlayer::Resolve("Nowhere"), nullptr);
}

// BeforeFrame must come before Tick, since it puts the step's input in place for that frame, and
// the button is read after it. The hold fills frames 1 to 3 and the wait starts only then, giving
// 3 + 2 = 5 samples before the state stops being Running.
TEST_F(InputScriptPlayerTest, AButtonIsHeldForItsFramesAndTheScriptWaitsForIt) {
    InputScript script = Script(R"({"steps": [{"button": "ATK", "frames": 3}, {"wait": 2}]})");
    InputScriptPlayer player(script, nullptr);
    std::vector<bool> held;
    while (player.BeforeFrame(engine) == InputScriptPlayer::State::Running) {
        engine.Tick();
        held.push_back(engine::Input::GetButton("ATK"));
    }
    EXPECT_EQ(held, (std::vector<bool>{true, true, true, false, false}));
}

// The first axis step uses up no frame of its own: the three -1 samples are the three frames of
// the wait. The second has "frames", so it holds the script for two more, five samples in all.
TEST_F(InputScriptPlayerTest, AnAxisWithoutFramesHoldsItsValueAndGoesOn) {
    InputScript script = Script(R"({"steps": [{"axis": "Horizontal", "value": -1}, {"wait": 3},
                                              {"axis": "Horizontal", "value": 1, "frames": 2}]})");
    InputScriptPlayer player(script, nullptr);
    std::vector<float> values;
    while (player.BeforeFrame(engine) == InputScriptPlayer::State::Running) {
        engine.Tick();
        values.push_back(engine::Input::GetAxis("Horizontal"));
    }
    EXPECT_EQ(values, (std::vector<float>{-1, -1, -1, 1, 1}));
}

// Button names are checked when the step is played, unlike key names, which Parse already rejects.
// The script therefore parses, the wait is played, and the error comes from step 2.
TEST_F(InputScriptPlayerTest, AnUnknownButtonEndsTheRunNamingTheStep) {
    InputScript script = Script(R"({"steps": [{"wait": 1}, {"button": "KICK"}]})");
    InputScriptPlayer player(script, nullptr);
    while (player.BeforeFrame(engine) == InputScriptPlayer::State::Running) engine.Tick();
    EXPECT_EQ(player.Error(), "input script s.json: step 2 (button KICK): no game button is called KICK");
}

TEST_F(InputScriptPlayerTest, TheScriptedClockMovesWithTheFrames) {
    // The trailing Z fixes the instant in UTC; the offset of 120 minutes affects local time alone
    // and reads back as 120 * 60 = 7200 seconds.
    InputScript script = Script(R"({"steps": [{"clock": {"set": "2025-03-01T09:00:00Z", "utcOffsetMinutes": 120}},
                                              {"wait": 60}, {"clock": {"advance": 3600}}]})");
    InputScriptPlayer player(script, nullptr);
    while (player.BeforeFrame(engine) == InputScriptPlayer::State::Running) engine.Tick();
    const int64_t set = DateTime::Parse("2025-03-01T09:00:00Z")->ToUnixMicros();
    // One second of frames, then an hour forward.
    EXPECT_NEAR(static_cast<double>(engine::Clock::UtcNowMicros() - set), 3601e6, 1e3);
    EXPECT_EQ(engine::Clock::LocalOffsetSeconds(), 7200);
}

// ---- whole runs of the game ------------------------------------------------------------------------------------

class InputScriptRunTest : public ::testing::Test {
protected:
    // The resource root outlives a run, so it is set again here for whichever test comes next in
    // the process.
    void TearDown() override {
        engine::Resources::SetRoot(std::getenv("KF_ASSETS_DIR") ? std::getenv("KF_ASSETS_DIR") : "assets");
    }
    std::string Write(const std::string& name, const std::string& text) {
        const fs::path path = fs::path(folder.Path()) / name;
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the path is returned. It creates no folders: a name with a subfolder needs
        // that folder made first.
        std::ofstream(path) << text;
        return path.string();
    }
    // Runs the game headless on the script; returns the exit code and keeps stderr.
    int Run(const std::string& script, std::vector<std::string> extra = {}) {
        // Offline, the launch screen does not wait for an app-open ad.
        std::vector<std::string> args{"--headless", "--input-script", script, "--size", "640x360", "--set", "offline=true"};
        args.insert(args.end(), extra.begin(), extra.end());
        // The extra arguments are already in the list, so a caller's own --data-dir is found and
        // the default is left out. Runs in one test that give none share the same data folder, and
        // the later ones start on what the earlier ones left.
        if (std::find(args.begin(), args.end(), "--data-dir") == args.end()) {
            args.push_back("--data-dir");
            args.push_back(folder.Path() + "/data");
        }
        std::string error;
        auto cl = CommandLine::Parse(args, &error);
        EXPECT_TRUE(cl) << error;
        ::testing::internal::CaptureStderr();
        // -1 stands for a command line that did not parse and cannot be mistaken for the 0 or 1
        // the tests expect. The App is destroyed within this statement, so what it writes to
        // stderr while closing is still captured.
        const int rc = cl ? App(*cl).Run() : -1;
        stderrText = ::testing::internal::GetCapturedStderr();
        return rc;
    }
    // The last line the app wrote (its verdict).
    std::string Verdict() const {
        // Searches from the end, as earlier lines may begin alike. Without a match the whole
        // stderr is returned, which makes the failure message useful. If the line has no newline,
        // the length becomes huge and substr simply stops at the end of the text.
        const size_t at = stderrText.rfind("kfight: input script");
        return at == std::string::npos ? stderrText : stderrText.substr(at, stderrText.find('\n', at) - at);
    }
    kftest::TempFolder folder;
    std::string stderrText;
};

TEST_F(InputScriptRunTest, AScriptThatIsNotJsonEndsTheRunBeforeTheGameStarts) {
    const std::string s = Write("s.json", "{ not json");
    EXPECT_EQ(Run(s), 1);
    EXPECT_NE(stderrText.find("input script " + s + ": not JSON"), std::string::npos) << stderrText;
    // No log in the data folder shows that the run ended before the game set itself up there.
    EXPECT_FALSE(fs::exists(folder.Path() + "/data/kfight.log"));
}

TEST_F(InputScriptRunTest, ClicksThroughTheHubAndTakesPictures) {
    const std::string shot = folder.Path() + "/settings.png";
    // The return chain's popups are not in the game yet: each logs that it cannot open.
    const std::string s = Write("s.json", R"({"saves": ")" + PlayedSaves() + R"(", "failOnError": false, "steps": [
        {"waitFor": ")" + kHub + R"(", "timeout": 1200},
        {"click": ")" + kHub + R"(/ButtonSetting", "timeout": 600},
        {"waitFor": "[@CanvasManager]/UI/Popup/SettingPopup"},
        {"wait": 30},
        {"screenshot": ")" + shot + R"("}]})");
    EXPECT_EQ(Run(s), 0) << stderrText;
    // file_size throws if the picture is missing, which fails the test as well.
    EXPECT_GT(fs::file_size(shot), 0u);
}

// Each case's step is placed after a wait for the hub, hence "step 2" in all the verdicts. The
// wait gets 1200 frames because the game has to start first; the steps meant to fail have timeouts
// of a few frames.
TEST_F(InputScriptRunTest, AStepThatCannotBeDoneEndsTheRunWithItsNumberAndWhy) {
    struct Case {
        std::string name, step, verdict;
    } cases[] = {
        {"missing", R"({"click": ")" + kHub + R"(/Nope", "timeout": 3})", "step 2 (click Nope): no element at " + kHub + "/Nope"},
        {"hidden", R"({"click": ")" + kHub + R"(/ButtonDebug", "timeout": 3})", "step 2 (click ButtonDebug): hidden"},
        {"timeout", R"({"waitFor": ")" + kHub + R"(/Nope", "timeout": 5})", "step 2 (waitFor Nope): not there after 5 frames"},
        {"picture", R"({"screenshot": "/no/such/folder/x.png"})", "step 2 (screenshot /no/such/folder/x.png): cannot write"},
        {"nofight", R"({"damage": "enemy", "amount": 5, "timeout": 3})",
         "step 2 (damage enemy 5): no fight is running (no battle with two fighters is loaded) after 3 frames"},
    };
    for (const Case& c : cases) {
        const std::string s = Write(c.name + ".json", R"({"steps": [{"waitFor": ")" + kHub + R"(", "timeout": 1200}, )" + c.step + "]}");
        EXPECT_EQ(Run(s), 1) << c.name;
        // Compared as a prefix, so a verdict may go on with further detail after the expected
        // reason.
        EXPECT_EQ(Verdict().rfind("kfight: input script " + s + ": " + c.verdict, 0), 0u) << c.name << ": " << Verdict();
    }
}

// The same button is clicked twice. The first click opens the popup; the second finds the button
// still there but under it, and after 10 frames the verdict names what covers it.
TEST_F(InputScriptRunTest, AClickOnAnElementUnderAPopupIsCoveredByThatPopup) {
    const std::string s = Write("s.json", R"({"saves": ")" + PlayedSaves() + R"(", "steps": [
        {"waitFor": ")" + kHub + R"(", "timeout": 1200},
        {"click": ")" + kHub + R"(/ButtonSetting", "timeout": 600},
        {"waitFor": "[@CanvasManager]/UI/Popup/SettingPopup"}, {"wait": 30},
        {"click": ")" + kHub + R"(/ButtonSetting", "timeout": 10}]})");
    EXPECT_EQ(Run(s), 1);
    EXPECT_EQ(Verdict(), "kfight: input script " + s + ": step 5 (click ButtonSetting): covered by Popup/SettingPopup");
}

// Of the 20 frames the first wait takes 5, so the second is still far from its 100 when the budget
// ends. An unfinished script counts as a failure, hence exit code 1.
TEST_F(InputScriptRunTest, TheFrameBudgetEndingFirstNamesThePendingStep) {
    const std::string s = Write("s.json", R"({"steps": [{"wait": 5}, {"wait": 100}]})");
    EXPECT_EQ(Run(s, {"--frames", "20"}), 1);
    EXPECT_EQ(Verdict(), "kfight: input script " + s + ": step 2 (wait 100): the run stopped after 20 frames (--frames) before the step was done");
}

TEST_F(InputScriptRunTest, TheSavesAreCopiedAndTheCheckedInFolderStaysAsItWas) {
    const fs::path saves = fs::path(folder.Path()) / "scripts/saves/some";
    fs::create_directories(saves);
    std::ofstream(saves / "marker.txt") << "kept";
    // "saves/some" is found relative to the script's folder, scripts/, which was created above
    // together with the saves.
    const std::string s = Write("scripts/s.json", R"({"saves": "saves/some", "steps": [{"wait": 3}]})");
    const std::string data = folder.Path() + "/run";
    EXPECT_EQ(Run(s, {"--data-dir", data}), 0) << stderrText;
    EXPECT_TRUE(fs::exists(data + "/marker.txt"));
    EXPECT_TRUE(fs::exists(data + "/kfight.log"));
    EXPECT_FALSE(fs::exists(saves / "kfight.log"));
    // A default-constructed directory_iterator is the end, so this counts the entries: still one,
    // the marker, meaning the run added nothing to the source folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(saves), fs::directory_iterator()), 1);
}

} // namespace

namespace {

// The same unreadable save is run twice and logs the same error both times; failOnError alone
// decides between exit code 0 and 1.
TEST_F(InputScriptRunTest, AnErrorInTheLogFailsARunThatAsksForIt) {
    // A save file that cannot be read leaves nothing to load: a new game, logged as an error (the file kept aside).
    const fs::path saves = fs::path(folder.Path()) / "saves";
    fs::create_directories(saves);
    std::ofstream(saves / "mwovjtpamcjaytifnhyqlbprths") << "not a save";
    for (bool failOnError : {false, true}) {
        // The std::string wrapper is needed because two plain character pointers cannot be joined
        // with +.
        const std::string s = Write("s.json", std::string(R"({"saves": "saves", "failOnError": )") +
                                                  (failOnError ? "true" : "false") + R"(, "steps": [{"wait": 30}]})");
        // Each pass gets its own data folder, run0 or run1, so the second also meets the broken
        // save and not what the first pass made of it.
        EXPECT_EQ(Run(s, {"--data-dir", folder.Path() + "/run" + (failOnError ? "1" : "0")}), failOnError ? 1 : 0);
        if (failOnError) {
            EXPECT_EQ(Verdict().rfind("kfight: input script " + s + ": 1 error(s) were logged; the first: starting a new game: no readable save in", 0), 0u)
                << Verdict();
        }
    }
}

} // namespace
