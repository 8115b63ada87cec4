/*
 * Runs timelines on a live engine and checks what they do to the scene and when. The fixture
 * builds a player whose signals and end events go into one list stamped with a frame number. Time
 * moves in two ways: Frame ticks the whole engine, while tests that set Manual mode call Advance
 * and control each step themselves. After timing and wrap modes come the activation, animation and
 * camera tracks, each checked for what it applies during play and what Stop puts back. The last
 * tests let listeners interrupt the player or throw.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/timeline/ITimelineAnimationTarget.h"
#include "engine/timeline/TimelinePlayer.h"

using namespace engine;

namespace {

// Uses EXPECT because the ASSERT macros need a function that returns void; after a failed parse
// the test therefore goes on with whatever asset came back.
TimelineAsset Asset(const char* json) {
    Json j;
    EXPECT_TRUE(ParseJson(json, j));
    TimelineAsset a;
    std::string error;
    EXPECT_TRUE(TimelineAsset::Parse(j, a, &error)) << error;
    return a;
}

// Signals on two tracks; times are sixteenths so frame sums are exact.
const char* kSignals = R"({"duration": 0.75, "tracks": [
    {"type": "signal", "name": "S1", "signals": [{"time": 0, "name": "a"}, {"time": 0.125, "name": "b"},
                                                 {"time": 0.25, "name": "d"}, {"time": 0.5, "name": "f"}]},
    {"type": "signal", "name": "S2", "signals": [{"time": 0.125, "name": "c"}, {"time": 0.4375, "name": "e"}]}]})";

// Holding the frame beside the name lets one comparison check order and timing together. The
// defaulted equality is what EXPECT_EQ uses on whole vectors.
struct Fired {
    int frame;
    std::string name;
    bool operator==(const Fired&) const = default;
};

class TimelinePlayerTest : public ::testing::Test {
protected:
    // The player is returned without being started, so tests can still add children, bindings or
    // an update mode before Play. The end goes into the same list as the signals, under the name
    // "<end>", which makes its place among them visible.
    TimelinePlayer* MakePlayer(const char* json, TimelineWrapMode wrap = TimelineWrapMode::Hold) {
        GameObject* go = GameObject::Create("Director");
        auto* p = go->AddComponent<TimelinePlayer>();
        p->asset = Asset(json);
        p->wrapMode = wrap;
        p->AddSignalListener([this](const TimelineSignalEvent& e) { fired.push_back({frame, e.name}); });
        p->AddEndListener([this] { fired.push_back({frame, "<end>"}); });
        return p;
    }
    // Counts up before the tick, so events of the first tick carry frame 1.
    void Frame(double dt) {
        ++frame;
        engine.Tick(dt);
    }
    Engine engine;
    std::vector<Fired> fired;
    int frame = 0;
};

TEST_F(TimelinePlayerTest, SignalsFireOnceEachInTheFrameThatReachesThem) {
    struct Pattern {
        const char* name;
        std::vector<double> frames;
    };
    // The frame lengths reach the signals differently. BigFrames, for example, gets to 0.3 (a, b,
    // c, d), then 0.6 (e, f), then 0.9, cut to 0.75 (the end). Each pattern runs to the end, and
    // Sixteenths goes two frames beyond it to show that nothing fires again.
    const Pattern patterns[] = {
        {"Sixteenths", std::vector<double>(14, 0.0625)},
        {"BigFrames", {0.3, 0.3, 0.3}},
        {"OneFramePastSeveral", {0.125, 0.3125, 0.3125, 0.1}},
        {"Uneven", {0.01, 0.2, 0.02, 0.0, 0.33, 0.05, 0.2}},
    };
    // The signals of both tracks merged by time; b comes before c at 0.125 because its track comes
    // first.
    const std::pair<double, std::string> signals[] = {{0, "a"}, {0.125, "b"}, {0.125, "c"}, {0.25, "d"}, {0.4375, "e"}, {0.5, "f"}};
    for (const Pattern& p : patterns) {
        SCOPED_TRACE(p.name);
        fired.clear();
        frame = 0;
        TimelinePlayer* player = MakePlayer(kSignals);
        ASSERT_TRUE(player->Play());
        for (double dt : p.frames) Frame(dt);

        // Expected: each signal in the first frame whose summed time reaches it, in time then track order.
        std::vector<Fired> expected;
        double t = 0.0;
        size_t next = 0;
        bool ended = false;
        for (size_t f = 0; f < p.frames.size(); ++f) {
            // Adds and clamps frame by frame like the player, so rounding matches and the time can
            // be compared exactly below.
            t = std::min(t + p.frames[f], 0.75);
            while (next < std::size(signals) && signals[next].first <= t) expected.push_back({static_cast<int>(f) + 1, signals[next++].second});
            if (t >= 0.75 && !ended) {
                ended = true;
                expected.push_back({static_cast<int>(f) + 1, "<end>"});
            }
        }
        EXPECT_EQ(fired, expected);
        EXPECT_EQ(player->Time(), std::min(t, 0.75));
        EXPECT_EQ(player->IsPlaying(), true); // Hold stays on the last frame
        // Without this the old player would go on ticking with the next pattern and add to the
        // same list.
        engine.DestroyImmediate(player->GetGameObject());
    }
}

TEST_F(TimelinePlayerTest, WrapModesDecideWhatHappensAtTheEnd) {
    struct Case {
        const char* name;
        TimelineWrapMode wrap;
        std::vector<double> advances;
        std::vector<std::string> expected;
        TimelinePlayState stateAfter;
        double timeAfter;
    };
    const char* json = R"({"duration": 0.5, "tracks": [{"type": "signal", "signals": [{"time": 0, "name": "a"}, {"time": 0.25, "name": "b"}]}]})";
    // In the first loop case 0.3 + 0.3 = 0.6 passes the end at 0.5 and lands at 0.1, firing the
    // end and then "a" of the new pass. In the last case 0.1 + 1.2 = 1.3 is two whole passes and
    // 0.3: b and the end finish the first, a, b and the end make the second, and a and b open the
    // third.
    const Case cases[] = {
        {"NoneStopsAndRewinds", TimelineWrapMode::None, {0.3, 0.3, 0.3}, {"a", "b", "<end>"}, TimelinePlayState::Stopped, 0.0},
        {"HoldStaysAtTheEnd", TimelineWrapMode::Hold, {0.3, 0.3, 0.3}, {"a", "b", "<end>"}, TimelinePlayState::Playing, 0.5},
        {"LoopFiresEveryPass", TimelineWrapMode::Loop, {0.3, 0.3}, {"a", "b", "<end>", "a"}, TimelinePlayState::Playing, 0.1},
        {"LoopSeveralPassesInOneJump", TimelineWrapMode::Loop, {0.1, 1.2}, {"a", "b", "<end>", "a", "b", "<end>", "a", "b"},
         TimelinePlayState::Playing, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fired.clear();
        TimelinePlayer* player = MakePlayer(json, c.wrap);
        player->timeUpdateMode = TimelineUpdateMode::Manual;
        player->Play();
        for (double dt : c.advances) player->Advance(dt);
        std::vector<std::string> names;
        for (const Fired& f : fired) names.push_back(f.name);
        EXPECT_EQ(names, c.expected);
        EXPECT_EQ(player->State(), c.stateAfter);
        // Wrapping subtracts whole passes, which leaves small rounding errors, so the time is
        // compared with a tolerance.
        EXPECT_NEAR(player->Time(), c.timeAfter, 1e-9);
        engine.DestroyImmediate(player->GetGameObject());
    }
}

TEST_F(TimelinePlayerTest, PlayPauseAndStop) {
    TimelinePlayer* player = MakePlayer(kSignals);
    EXPECT_EQ(player->State(), TimelinePlayState::Stopped);
    Frame(0.0625);
    EXPECT_EQ(player->Time(), 0.0); // not playing yet
    EXPECT_TRUE(fired.empty());

    player->Play();
    Frame(0.125);
    EXPECT_EQ(player->Time(), 0.125);
    EXPECT_EQ(fired, (std::vector<Fired>{{2, "a"}, {2, "b"}, {2, "c"}}));

    player->Pause();
    EXPECT_EQ(player->State(), TimelinePlayState::Paused);
    Frame(0.25);
    Frame(0.25);
    EXPECT_EQ(player->Time(), 0.125);
    EXPECT_EQ(fired.size(), 3u);

    player->Play(); // resumes where it was
    Frame(0.125);
    EXPECT_EQ(player->Time(), 0.25);
    // Frames 3 and 4 went by during the pause, so the resumed one is number 5.
    EXPECT_EQ(fired.back(), (Fired{5, "d"}));

    player->Stop();
    EXPECT_EQ(player->State(), TimelinePlayState::Stopped);
    EXPECT_EQ(player->Time(), 0.0);
    Frame(0.25);
    EXPECT_EQ(player->Time(), 0.0);

    // Playing again from the start fires every signal again.
    fired.clear();
    player->Play();
    Frame(0.3125);
    EXPECT_EQ(fired, (std::vector<Fired>{{7, "a"}, {7, "b"}, {7, "c"}, {7, "d"}}));

    // A jump fires nothing it skips; a signal at the landing time fires on the next advance.
    fired.clear();
    player->SetTime(0.4375);
    // The frame has no length, yet e at exactly 0.4375 fires, because SetTime itself left it
    // pending.
    Frame(0.0);
    EXPECT_EQ(fired, (std::vector<Fired>{{8, "e"}}));
    // Stop rewinds to initialTime, which was 0 for the stop further up.
    player->initialTime = 0.5;
    player->Stop();
    EXPECT_EQ(player->Time(), 0.5);
}

TEST_F(TimelinePlayerTest, GameTimeStandsStillAtTimeScaleZeroRealTimeGoesOn) {
    struct Case {
        const char* name;
        TimelineUpdateMode mode;
        double timeScale;
        double expected;
    };
    const Case cases[] = {
        {"GameTimeFrozen", TimelineUpdateMode::GameTime, 0.0, 0.0},
        {"RealTimeAtZero", TimelineUpdateMode::UnscaledGameTime, 0.0, 0.25},
        {"GameTimeHalf", TimelineUpdateMode::GameTime, 0.5, 0.125},
        {"RealTimeAtHalf", TimelineUpdateMode::UnscaledGameTime, 0.5, 0.25},
        {"ManualNeverMovesByItself", TimelineUpdateMode::Manual, 1.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fired.clear();
        engine.GetTime().timeScale = c.timeScale;
        TimelinePlayer* player = MakePlayer(kSignals);
        player->timeUpdateMode = c.mode;
        player->Play();
        // Four frames of 0.0625 make 0.25 of real time, and half of that at scale 0.5. These
        // values are exact in binary, so the times can be compared without a tolerance.
        for (int i = 0; i < 4; ++i) Frame(0.0625);
        EXPECT_EQ(player->Time(), c.expected);
        // The signal at time 0 fires on the first advance, even one of no time; Manual mode has none.
        EXPECT_EQ(fired.empty(), c.mode == TimelineUpdateMode::Manual);
        engine.DestroyImmediate(player->GetGameObject());
    }
    engine.GetTime().timeScale = 1.0;
}

TEST_F(TimelinePlayerTest, ActivationTracksShowTheirObjectInsideClips) {
    struct Case {
        const char* name;
        const char* post;
        bool startActive;
        bool afterStop;
    };
    // The revert cases must restore the state from before Play, whichever it was. In the other
    // cases the object starts opposite to the expected final state, so leaving or restoring the
    // old state would fail.
    const Case cases[] = {
        {"RevertToInactive", "revert", false, false},
        {"RevertToActive", "revert", true, true},
        {"Active", "active", false, true},
        {"Inactive", "inactive", true, false},
        {"LeaveAsIs", "leaveAsIs", false, true}, // stopped inside a clip, where it was on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string json = std::string(R"({"duration": 2, "tracks": [{"type": "activation", "name": "Fx", "target": "Effects/Flash",
            "postPlayback": ")") + c.post + R"(", "clips": [{"start": 0.5, "duration": 0.5}, {"start": 1.25, "duration": 0.25}]}]})";
        TimelinePlayer* player = MakePlayer(json.c_str());
        player->timeUpdateMode = TimelineUpdateMode::Manual;
        // The target path is looked up from the player's own object, so both objects are made
        // below it before Play.
        GameObject* effects = GameObject::Create("Effects", player->GetGameObject());
        GameObject* flash = GameObject::Create("Flash", effects);
        flash->SetActive(c.startActive);

        player->Play();
        // Play applies the tracks at once, so even an object that started active is off before the
        // first Advance.
        EXPECT_FALSE(flash->ActiveSelf()); // time 0: outside every clip
        // The times reached are 0.5, 0.75, 1.0, 1.25 and 1.375. A clip includes its start but not
        // its end: 0.5 is on, while 1.0, the end of the first clip, is off.
        const std::pair<double, bool> steps[] = {{0.5, true}, {0.25, true}, {0.25, false}, {0.25, true}, {0.125, true}};
        for (auto [dt, active] : steps) {
            player->Advance(dt);
            EXPECT_EQ(flash->ActiveSelf(), active) << "at " << player->Time();
        }
        player->Stop();
        EXPECT_EQ(flash->ActiveSelf(), c.afterStop);
        engine.DestroyImmediate(player->GetGameObject());
    }
}

TEST_F(TimelinePlayerTest, BindingsByTrackNameOverrideTheDefaultTarget) {
    TimelinePlayer* player = MakePlayer(R"({"tracks": [
        {"type": "activation", "name": "Enemy", "target": "Stand-in", "clips": [{"start": 0, "duration": 1}]},
        {"type": "activation", "name": "Enemy", "clips": [{"start": 0, "duration": 1}]},
        {"type": "activation", "name": "Other", "target": "Missing", "clips": [{"start": 0, "duration": 1}]}]})");
    GameObject* standIn = GameObject::Create("Stand-in", player->GetGameObject());
    standIn->SetActive(false);
    GameObject* enemy = GameObject::Create("EnemyModel");
    enemy->SetActive(false);

    player->SetBinding("Enemy", enemy); // every track named "Enemy"
    EXPECT_EQ(player->GetBinding("Enemy"), enemy);
    // The third track's target does not exist, and the other tracks must still work.
    player->Play();
    EXPECT_TRUE(enemy->ActiveSelf());
    EXPECT_FALSE(standIn->ActiveSelf());
    // Clearing the binding takes effect without another Play or Advance, and the first track falls
    // back to the target it names.
    player->SetBinding("Enemy", nullptr); // back to the default target while playing
    EXPECT_TRUE(standIn->ActiveSelf());
    player->Stop();
    EXPECT_FALSE(standIn->ActiveSelf());

    // A bound object that is destroyed reads as absent.
    player->SetBinding("Enemy", enemy);
    // The binding is still set when its object goes away. The following Play and Advance must cope
    // with that, and GetBinding then gives null rather than a stale pointer.
    engine.DestroyImmediate(enemy);
    EXPECT_TRUE(player->Play());
    player->Advance(0.5);
    EXPECT_EQ(player->GetBinding("Enemy"), nullptr);
}

TEST_F(TimelinePlayerTest, RebindFindsTargetsMadeAfterPlayAndTimeSetBeforePlayIsWherePlayStarts) {
    TimelinePlayer* player = MakePlayer(R"({"duration": 2, "tracks": [
        {"type": "activation", "name": "Fx", "target": "Late", "clips": [{"start": 0, "duration": 2}]},
        {"type": "signal", "signals": [{"time": 0.5, "name": "early"}, {"time": 1.5, "name": "late"}]}]})");
    player->timeUpdateMode = TimelineUpdateMode::Manual;
    player->SetTime(1.0); // before play: where it starts
    EXPECT_TRUE(player->Play());
    EXPECT_EQ(player->Time(), 1.0);
    GameObject* late = GameObject::Create("Late", player->GetGameObject());
    late->SetActive(false);
    player->Advance(0.1);
    EXPECT_FALSE(late->ActiveSelf()) << "made after play: not bound yet";
    // Targets are looked up at Play, so the object made since then needs this call. Rebind also
    // applies the track at the current time of 1.1, which switches the object on without a further
    // Advance.
    player->Rebind();
    EXPECT_TRUE(late->ActiveSelf());
    player->Pause();
    player->Advance(1.0);
    EXPECT_EQ(player->Time(), 1.1) << "a paused timeline does not move";
    player->Play();
    // Goes from 1.1 to 1.6 and so passes "late" at 1.5. "early" at 0.5 was already behind the
    // start time of 1.0.
    player->Advance(0.5);
    ASSERT_EQ(fired.size(), 1u) << "the signal before the start time never fires";
    EXPECT_EQ(fired[0].name, "late");
    player->Stop();
    EXPECT_FALSE(late->ActiveSelf()) << "the revert covers the rebound target";
}

TEST_F(TimelinePlayerTest, ATrackNeverSwitchesOffThePlayersOwnObject) {
    TimelinePlayer* player = MakePlayer(R"({"duration": 1, "tracks": [
        {"type": "activation", "name": "Self", "target": ".", "clips": [{"start": 0.5, "duration": 0.5}]},
        {"type": "signal", "signals": [{"time": 0.75, "name": "late"}]}]})");
    GameObject* parent = GameObject::Create("Stage");
    player->GetGameObject()->SetParent(parent);
    player->timeUpdateMode = TimelineUpdateMode::Manual;
    LogCapture log;
    player->SetBinding("Parent", parent);
    player->Play();
    // The target "." is the player's own object, and up to 0.5 the track is outside its clip.
    // Switching the object off there would stop the player, and the signal at 0.75 would be lost.
    player->Advance(0.8);
    EXPECT_TRUE(player->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(fired.back().name, "late");
    // One warning for the whole run, although the track was applied both at Play and at the
    // Advance.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(TimelinePlayerTest, EditsToAPlayingInlineTimelineCountAtOnce) {
    TimelinePlayer* player = MakePlayer(R"({"duration": 1, "tracks": [
        {"type": "activation", "name": "Fx", "target": "Flash", "clips": [{"start": 0, "duration": 1}]}]})");
    player->timeUpdateMode = TimelineUpdateMode::Manual;
    GameObject* flash = GameObject::Create("Flash", player->GetGameObject());
    flash->SetActive(false);
    player->Play();
    EXPECT_TRUE(flash->ActiveSelf());
    // An inline asset is edited in place during play, unlike one loaded from a file. With the clip
    // now starting at 0.5, time 0.25 falls outside it and 0.75 inside.
    player->EditableAsset().tracks[0].clips[0].start = 0.5;
    player->Advance(0.25);
    EXPECT_FALSE(flash->ActiveSelf());
    player->Advance(0.5);
    EXPECT_TRUE(flash->ActiveSelf());
    // A track added while playing joins without breaking the revert of the others.
    player->EditableAsset().tracks.push_back(player->asset.tracks[0]);
    // The added track drives the same Flash, which is on at this moment. If the revert took that
    // as the earlier state, Stop would leave it on; it has to go back to the inactive state from
    // before Play.
    player->Advance(0.1);
    player->Stop();
    EXPECT_FALSE(flash->ActiveSelf());
}

// Records what an animation track asks of it.
class RecordingAnimator : public Component, public ITimelineAnimationTarget {
public:
    // Calls are kept as text in the order they arrive, so one comparison covers order, times,
    // speeds and the loop flag.
    std::vector<std::string> calls;
    // The time is a position within the clip, already scaled by its speed, and not the time on the
    // timeline.
    void OnTimelineClipStart(const std::string& clip, double time, double speed, bool loop) override {
        calls.push_back("start " + clip + " " + FormatFloat(time) + " x" + FormatFloat(speed) + (loop ? " loop" : ""));
    }
    void OnTimelineClipSample(const std::string& clip, double time) override { calls.push_back("sample " + clip + " " + FormatFloat(time)); }
    void OnTimelineClipStop(const std::string& clip) override { calls.push_back("stop " + clip); }
};

TEST_F(TimelinePlayerTest, AnimationTracksPlayClipsOnTheBoundAnimator) {
    TimelinePlayer* player = MakePlayer(R"({"tracks": [{"type": "animation", "name": "Enemy", "clips": [
        {"start": 0, "duration": 0.5, "clip": "beaten_Ultimate_01", "loop": true},
        {"start": 0.5, "duration": 0.5, "clip": "beaten_Ultimate_02", "speed": 2},
        {"start": 1.5, "duration": 0.5, "clip": "wakeUp_01"}]}]})");
    player->timeUpdateMode = TimelineUpdateMode::Manual;
    GameObject* model = GameObject::Create("Model");
    auto* animator = model->AddComponent<RecordingAnimator>();
    player->SetBinding("Enemy", model);
    player->Play();
    player->Advance(0.25);
    player->Advance(0.5);  // 0.75: into the second clip, a quarter second in at double speed
    player->Advance(0.5);  // 1.25: between clips
    player->Advance(0.5);  // 1.75
    player->Stop();
    // At 0.75 the second clip is 0.25 in, and at speed 2 that gives 0.25 * 2 = 0.5. A clip's first
    // call is a start that carries the time, with no sample in the same step; the old clip stops
    // before the new one starts, and the gap at 1.25 brings a stop alone.
    EXPECT_EQ(animator->calls, (std::vector<std::string>{"start beaten_Ultimate_01 0 x1 loop", "sample beaten_Ultimate_01 0.25",
                                                         "stop beaten_Ultimate_01", "start beaten_Ultimate_02 0.5 x2",
                                                         "stop beaten_Ultimate_02", "start wakeUp_01 0.25 x1", "stop wakeUp_01"}));

    // An object with nothing to animate is reported once.
    LogCapture log;
    // The new object has no animation target. Play and both Advances run into that, but one
    // warning is enough.
    player->SetBinding("Enemy", GameObject::Create("Statue"));
    player->Play();
    player->Advance(0.1);
    player->Advance(0.1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(TimelinePlayerTest, AnimationTracksDriveTheEngineAnimator) {
    std::vector<std::string> errors;
    Json clips, controller;
    ASSERT_TRUE(ParseJson(R"({"clips":[{"name":"idle","length":1.0,"loop":true},{"name":"Corvin_beaten_01","length":2.0}]})", clips));
    ASSERT_TRUE(ParseJson(R"({"defaultState":"idle","states":[{"name":"idle","clip":"idle"},
        {"name":"beaten_Ultimate_01","clip":"Corvin_beaten_01"}]})", controller));
    // The clips and the controller are registered under a name before SetController asks for it.
    // Parse collects its problems in errors, which is checked once both are in.
    AnimationSystem::I().AddClipLibrary(ClipLibrary::Parse("Puppet", clips, errors));
    AnimationSystem::I().AddController(AnimatorController::Parse("Puppet", controller, errors));
    ASSERT_TRUE(errors.empty()) << errors.front();

    GameObject* model = GameObject::Create("Opponent");
    GameObject* mesh = GameObject::Create("Mesh", model);
    auto* animator = mesh->AddComponent<Animator>(); // found below the bound object too
    ASSERT_TRUE(animator->SetController("Puppet"));
    // Differs from both speeds the timeline will set, 2 and 1, so a restored value can be told
    // from a leftover one.
    animator->SetSpeed(0.75f);

    TimelinePlayer* player = MakePlayer(R"({"duration": 3, "tracks": [{"type": "animation", "name": "Enemy", "clips": [
        {"start": 0.5, "duration": 1.0, "clip": "beaten_Ultimate_01", "speed": 2},
        {"start": 1.5, "duration": 0.5, "clip": "idle"},
        {"start": 2.5, "duration": 0.5, "clip": "no_such_clip"}]}]})");
    player->timeUpdateMode = TimelineUpdateMode::Manual;
    player->SetBinding("Enemy", model);
    player->Play();
    EXPECT_EQ(animator->CurrentStateName(), "idle");

    player->SetTime(1.0); // half a second into the clip at double speed: one second of a two-second clip
    EXPECT_EQ(animator->CurrentStateName(), "beaten_Ultimate_01");
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-4f);
    // The clip's own speed replaces the animator's 0.75 while the clip runs; the two are not
    // multiplied.
    EXPECT_EQ(animator->Speed(), 2.0f);

    player->Advance(0.6); // 1.6: the idle clip, named by its clip rather than its state
    EXPECT_EQ(animator->CurrentStateName(), "idle");
    EXPECT_EQ(animator->Speed(), 1.0f);
    player->Advance(0.5); // 2.1: between clips, the animator has its own speed back
    EXPECT_EQ(animator->Speed(), 0.75f);

    LogCapture log;
    player->Advance(0.5); // 2.6: a clip the animator does not know
    // An unknown clip is reported and leaves the animator in the state it was in.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(animator->CurrentStateName(), "idle");
    player->Stop();
    EXPECT_EQ(animator->Speed(), 0.75f);
}

TEST_F(TimelinePlayerTest, AClipAnOverridePutsOnAStatePlaysThatState) {
    std::vector<std::string> errors;
    Json clips, controller;
    ASSERT_TRUE(ParseJson(R"({"clips":[{"name":"idle","length":1.0,"loop":true},{"name":"slot","length":1.0},
        {"name":"Hero_special","length":2.0}]})", clips));
    // No state or state's clip is called Hero_special: ultimate_01 plays "slot". The timeline clip
    // can reach that state once an override puts Hero_special in the place of "slot".
    ASSERT_TRUE(ParseJson(R"({"defaultState":"idle","states":[{"name":"idle","clip":"idle"},
        {"name":"ultimate_01","clip":"slot"}]})", controller));
    AnimationSystem::I().AddClipLibrary(ClipLibrary::Parse("OverPuppet", clips, errors));
    AnimationSystem::I().AddController(AnimatorController::Parse("OverPuppet", controller, errors));
    ASSERT_TRUE(errors.empty()) << errors.front();
    GameObject* model = GameObject::Create("Model");
    auto* animator = model->AddComponent<Animator>();
    ASSERT_TRUE(animator->SetController("OverPuppet"));

    TimelinePlayer* player = MakePlayer(R"({"duration": 2, "tracks": [{"type": "animation", "name": "Player", "clips": [
        {"start": 0.5, "duration": 1.0, "clip": "Hero_special"}]}]})");
    player->timeUpdateMode = TimelineUpdateMode::Manual;
    player->SetBinding("Player", model);
    {
        // The inner scope ends this capture before the next begins, so the expected warning is not
        // counted in the second run.
        LogCapture log;
        player->Play();
        player->SetTime(1.0);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "no state plays it yet";
        EXPECT_EQ(animator->CurrentStateName(), "idle");
    }
    player->Stop();
    // The override comes between two runs of the same timeline, so the second Play has to see the
    // animator's current overrides. The lookup goes from Hero_special back to "slot" and on to the
    // state that plays it.
    animator->SetOverride("slot", "Hero_special");
    LogCapture log;
    player->Play();
    player->SetTime(1.0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(animator->CurrentStateName(), "ultimate_01");
    player->Stop();
}

TEST_F(TimelinePlayerTest, CameraTracksSwitchShotsAndMoveTheRig) {
    TimelinePlayer* player = MakePlayer(R"({"tracks": [{"type": "camera", "name": "Camera", "target": "Rig",
        "clips": [{"start": 0, "duration": 0.5, "camera": "CamA"}, {"start": 0.5, "duration": 0.5, "camera": "CamB"}],
        "keys": [{"time": 0, "position": [0, 0, -10], "rotation": [0, 0, 0], "fieldOfView": 40},
                 {"time": 1, "position": [4, 2, -10], "rotation": [0, 90, 0], "fieldOfView": 60}]}]})");
    player->timeUpdateMode = TimelineUpdateMode::Manual;
    GameObject* rig = GameObject::Create("Rig", player->GetGameObject());
    GameObject* camA = GameObject::Create("CamA", rig);
    GameObject* camB = GameObject::Create("CamB", rig);
    auto* lens = camA->AddComponent<Camera>();
    // Not equal to a key's value, so the check after Stop can tell the restored lens from one the
    // track left behind.
    lens->fieldOfView = 55.0f;
    camB->SetActive(false);

    player->Play();
    EXPECT_TRUE(camA->ActiveSelf());
    EXPECT_FALSE(camB->ActiveSelf());
    player->Advance(0.25);
    // A quarter of the way between the keys at 0 and 1: x is 4 * 0.25 = 1, y is 2 * 0.25 = 0.5,
    // the turn is 90 * 0.25 = 22.5 degrees and the view angle is 40 + 20 * 0.25 = 45.
    EXPECT_NEAR(rig->GetTransform().LocalPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(rig->GetTransform().LocalPosition().y, 0.5f, 1e-5f);
    EXPECT_NEAR(rig->GetTransform().LocalEulerAngles().y, 22.5f, 1e-3f);
    EXPECT_NEAR(lens->fieldOfView, 45.0f, 1e-4f);
    player->Advance(0.5);
    // At 0.75 the second shot is running, so its camera object is on and the first one's is off.
    EXPECT_FALSE(camA->ActiveSelf());
    EXPECT_TRUE(camB->ActiveSelf());
    // Asks for 1.75, beyond the end at 1 that follows from the clips and keys. Hold keeps the last
    // key and the last shot in place.
    player->Advance(1.0); // held at the end
    EXPECT_NEAR(rig->GetTransform().LocalPosition().x, 4.0f, 1e-5f);
    EXPECT_TRUE(camB->ActiveSelf());

    player->Stop(); // everything back as it was
    EXPECT_TRUE(camA->ActiveSelf());
    EXPECT_FALSE(camB->ActiveSelf());
    EXPECT_EQ(rig->GetTransform().LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(lens->fieldOfView, 55.0f);
}

TEST_F(TimelinePlayerTest, ListenersMayStopOrDestroyThePlayerMidFrame) {
    struct Case {
        const char* name;
        int action; // 0 stop, 1 destroy the object now, 2 disable the object, 3 pause
        std::vector<std::string> expected;
    };
    // One Advance to 0.3 passes a, b, c and d. Stopping, destroying or deactivating at b drops c
    // and d although time has already passed them, while a pause still delivers them. e at 0.4375
    // is out of reach in each case.
    const Case cases[] = {
        {"Stop", 0, {"a", "b"}},
        {"DestroyImmediate", 1, {"a", "b"}},
        {"Deactivate", 2, {"a", "b"}},
        {"PauseKeepsWhatWasPassed", 3, {"a", "b", "c", "d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fired.clear();
        TimelinePlayer* player = MakePlayer(kSignals);
        player->timeUpdateMode = TimelineUpdateMode::Manual;
        // Comes after the recording listener from MakePlayer, so b is already in the list when the
        // action is taken. The player pointer is captured by value.
        player->AddSignalListener([&, player](const TimelineSignalEvent& e) {
            if (e.name != "b") return;
            if (c.action == 0) player->Stop();
            else if (c.action == 1) engine.DestroyImmediate(player->GetGameObject());
            else if (c.action == 2) player->GetGameObject()->SetActive(false);
            else player->Pause();
        });
        // Taken before Advance because the player may be gone afterwards. In the destroy case this
        // pointer is stale as well, so the clean-up below leaves it alone.
        GameObject* go = player->GetGameObject();
        player->Play();
        player->Advance(0.3);
        std::vector<std::string> names;
        for (const Fired& f : fired) names.push_back(f.name);
        EXPECT_EQ(names, c.expected);
        if (c.action != 1) engine.DestroyImmediate(go);
    }
}

TEST_F(TimelinePlayerTest, PlayOnAwakeAndThrowingListeners) {
    GameObject* go = GameObject::Create("Director");
    // The object stays inactive while the player is filled in, so playOnAwake acts at
    // SetActive(true), when the asset is already there.
    go->SetActive(false);
    auto* player = go->AddComponent<TimelinePlayer>();
    player->asset = Asset(kSignals);
    player->playOnAwake = true;
    int calls = 0;
    player->AddSignalListener([&](const TimelineSignalEvent&) {
        ++calls;
        // The exception must not leave the tick: it is caught for each signal and logged as an
        // error that names the player's object.
        throw std::runtime_error("listener failed");
    });
    EXPECT_EQ(player->State(), TimelinePlayState::Stopped);
    LogCapture log;
    go->SetActive(true);
    EXPECT_TRUE(player->IsPlaying());
    Frame(0.125);
    EXPECT_EQ(calls, 3); // a, b, c: each failure is logged and the others still run
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains("Director"));
    go->SetActive(false); // leaving the hierarchy stops it
    EXPECT_EQ(player->State(), TimelinePlayState::Stopped);
}

} // namespace
