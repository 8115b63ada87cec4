/*
 * Runs animators and clip players frame by frame at 60 frames a second and compares states, times,
 * events and keyed properties with values worked out by hand. The fixtures parse small JSON texts
 * into clip libraries, controllers and override sets, add them to the shared AnimationSystem, and
 * then bind an animator to a controller by name, so the data has to be added before SetController.
 * The later tests need no running animation: they feed faulty data to the parsers and to the asset
 * validator and compare the full list of errors. Many expected numbers follow from the clip
 * lengths in the fixtures, so a change there has to be carried through the tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"

using namespace engine;

namespace {

// A text that does not parse fails the test but still returns a value, since a function with a
// result cannot use ASSERT. The text is printed so the bad one can be found.
Json Parse(const char* text) {
    Json j;
    EXPECT_TRUE(ParseJson(text, j)) << text;
    return j;
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::string> errors;
        auto& sys = AnimationSystem::I();
        // The events of taunt are deliberately out of time order, and two share the time 0.21:
        // firing must go by time and keep the file order for equal times. The length of 1.005
        // keeps the events of the second loop away from frame borders, where rounding would decide
        // the frame.
        sys.AddClipLibrary(ClipLibrary::Parse("Fighter", Parse(R"({"clips":[
            {"name":"idle","length":1.0,"loop":true},
            {"name":"taunt","length":1.005,"loop":true,
             "events":[{"time":0.91,"function":"Late"},{"time":0.0,"function":"Begin"},{"time":0.21,"function":"Mid","parameter":"a"},
                       {"time":0.21,"function":"Mid","parameter":"b"}]},
            {"name":"run","length":0.5,"loop":true},
            {"name":"attack","length":0.6,"loop":false,"events":[{"time":0.3,"function":"OnHit","parameter":"combat_01"}]},
            {"name":"jump_up","length":0.4},
            {"name":"Jump_Up","length":0.7},
            {"name":"combat_01","length":0.5},
            {"name":"Corvin_combat_01","length":0.8}
        ]})"), errors));
        // The states cover the special cases: run plays at double speed, two names differ only in
        // case, two states share combat_01, and one has no clip. Hit can be taken from run alone,
        // while Taunt names no starting state and so works from any.
        sys.AddController(AnimatorController::Parse("Fighter", Parse(R"({"defaultState":"idle","states":[
            {"name":"idle","clip":"idle","loop":true,"speed":1.0},
            {"name":"run","clip":"run","speed":2.0},
            {"name":"attack","clip":"attack","loop":false},
            {"name":"jump","clip":"jump_up"},
            {"name":"JUMP","clip":"Jump_Up"},
            {"name":"combo1","clip":"combat_01"},
            {"name":"combo1_again","clip":"combat_01"},
            {"name":"empty","clip":""},
            {"name":"taunt","clip":"taunt"}
        ],"triggers":[{"trigger":"Hit","from":"run","to":"attack"},{"trigger":"Taunt","to":"taunt","fade":0.5}]})"), errors));
        sys.AddOverrideSet(AnimatorOverrideSet::Parse("Corvin", Parse(R"({"controller":"Fighter","overrides":[
            {"base":"combat_01","clip":"Corvin_combat_01"}]})"), errors));
        // The parsers append to one list and go on, so a single check after all of them is enough.
        // The index is read only when the assertion has failed, when the list cannot be empty.
        ASSERT_TRUE(errors.empty()) << errors[0];
        animator = GameObject::Create("Player")->AddComponent<Animator>();
        ASSERT_TRUE(animator->SetController("Fighter"));
        animator->SetEventHandler([this](const std::string& f, const std::string& p) {
            // An event is written as name, parameter if there is one, and frame number, for
            // example Mid:a@12, so one comparison of lists covers order, parameters and timing.
            events.push_back(f + (p.empty() ? "" : ":" + p) + "@" + std::to_string(Time::FrameCount()));
        });
    }
    Engine engine;
    Animator* animator = nullptr;
    std::vector<std::string> events;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndAdvancesWithGameTime) {
    EXPECT_EQ(animator->CurrentStateName(), "idle");
    EXPECT_EQ(animator->CurrentClipName(), "idle");
    // 30 frames are 0.5 s of a 1 s clip. After 90 frames the normalized time is 1.5: one finished
    // loop and half of the next, while the pose time starts again with each loop.
    engine.RunFrames(30);
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-4f);
    engine.RunFrames(60);
    EXPECT_NEAR(animator->NormalizedTime(), 1.5f, 1e-4f); // whole part: loops done
    EXPECT_NEAR(animator->PoseTime(), 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, UnforcedPlayLeavesTheCurrentStateForcedRestartsIt) {
    animator->Play("attack");
    // 12 frames are 0.2 s, a third of the 0.6 s clip, which is far enough from 0 for an unwanted
    // restart to show.
    engine.RunFrames(12);
    const float t = animator->NormalizedTime();
    EXPECT_GT(t, 0.3f);
    animator->Play("attack", false);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), t);
    animator->Play(Animator::StringToHash("attack"), false); // the hash reaches the same state
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), t);
    animator->Play("attack", true);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.0f);
    engine.RunFrames(60); // a clip that does not loop goes on past 1, posed at its end
    EXPECT_NEAR(animator->NormalizedTime(), 1.0f / 0.6f, 1e-3f);
    EXPECT_FLOAT_EQ(animator->PoseTime(), 0.6f);
}

TEST_F(AnimatorTest, CrossFadeLastsAFractionOfTheCurrentStateLength) {
    // The state is moved on by 0.1 s first. The length of the fade must come from the whole length
    // of idle and not from what is left of it.
    engine.RunFrames(6);
    animator->CrossFade("run", 0.25f, 0.5f); // idle lasts 1 s: a 0.25 s fade; run starts halfway
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_EQ(animator->CurrentStateName(), "idle");
    EXPECT_EQ(animator->NextStateName(), "run");
    EXPECT_FLOAT_EQ(animator->NextNormalizedTime(), 0.5f);
    // 6 frames are 0.1 s of the 0.25 s fade, so the progress is 0.4. Asking for the same fade
    // again must leave that as it is; a restart would set it back to 0.
    engine.RunFrames(6);
    EXPECT_NEAR(animator->TransitionProgress(), 0.4f, 1e-4f);
    animator->CrossFade("run", 0.25f); // already fading there: ignored
    EXPECT_NEAR(animator->TransitionProgress(), 0.4f, 1e-4f);
    // 14 frames make 0.233 s, still inside the fade, and the 15th completes the 0.25 s. The new
    // state becomes the current one in that very frame.
    engine.RunFrames(8);
    EXPECT_TRUE(animator->IsInTransition());
    engine.RunFrames(1);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(animator->CurrentStateName(), "run");
    // run plays at state speed 2 on a 0.5 s clip: 15 frames = 0.5 s of clip = one loop, after the 0.5 offset.
    EXPECT_NEAR(animator->NormalizedTime(), 1.5f, 1e-3f);
    // The state length allows for the state's speed: a 0.5 s clip at speed 2 takes 0.25 s.
    EXPECT_NEAR(animator->CurrentStateLength(), 0.25f, 1e-6f);

    animator->CrossFade("idle", 0.0f); // no duration: at once
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(animator->CurrentStateName(), "idle");
    animator->CrossFade("attack", 0.5f, 0.0f, 0.9f); // 0.5 s fade, nine tenths done already
    // Of the 0.5 s fade 0.05 s is left, which is three frames: after two it is still running and
    // the third ends it.
    engine.RunFrames(2);
    EXPECT_TRUE(animator->IsInTransition());
    engine.RunFrames(1);
    EXPECT_EQ(animator->CurrentStateName(), "attack");
}

TEST_F(AnimatorTest, ATriggerIsTakenFromItsStateAtOnceOrWaitsForItUntilReset) {
    animator->SetTrigger("Hit"); // only from "run": it waits
    EXPECT_TRUE(animator->IsTriggerSet("Hit"));
    engine.RunFrames(3);
    EXPECT_EQ(animator->CurrentStateName(), "idle");
    // The pending trigger is not taken by Play itself but in the next update, so one frame has to
    // run before the state is checked.
    animator->Play("run");
    engine.RunFrames(1); // taken in the next pass
    EXPECT_EQ(animator->CurrentStateName(), "attack");
    EXPECT_FALSE(animator->IsTriggerSet("Hit"));

    animator->SetTrigger("Taunt"); // from any state, with a fade: taken at once
    EXPECT_FALSE(animator->IsTriggerSet("Taunt"));
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_EQ(animator->NextStateName(), "taunt");

    // The forced play returns to idle and leaves the taunt fade behind, so the reset is tested
    // from a known state. Two frames in run then show that the trigger is really gone and not just
    // late.
    animator->Play("idle", true);
    animator->SetTrigger("Hit");
    animator->ResetTrigger("Hit");
    animator->Play("run");
    engine.RunFrames(2);
    EXPECT_EQ(animator->CurrentStateName(), "run");

    animator->SetTrigger("Nope"); // not declared: warned, never pending
    EXPECT_FALSE(animator->IsTriggerSet("Nope"));
    animator->SetTrigger("Hit");
    ASSERT_TRUE(animator->SetController("Fighter")); // a new binding forgets what was pending
    EXPECT_FALSE(animator->IsTriggerSet("Hit"));
}

TEST_F(AnimatorTest, SpeedZeroFreezesTimeFadesAndEventsWhileStillEnabled) {
    engine.RunFrames(3);
    // Half the length of idle gives a 0.5 s fade, and no frame runs between its start and the
    // stop, so its progress must still be exactly 0 after 120 frames.
    animator->CrossFade("run", 0.5f);
    events.clear();
    animator->SetSpeed(0.0f);
    const float t = animator->NormalizedTime();
    engine.RunFrames(120);
    EXPECT_TRUE(animator->Enabled());
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), t);
    EXPECT_FLOAT_EQ(animator->TransitionProgress(), 0.0f);
    EXPECT_TRUE(events.empty());
    animator->SetSpeed(1.0f);
    // Speed 0 and disabling are two ways to freeze, and both keep the time and the fade. Once
    // enabled again, the 30 frames are exactly the 0.5 s the fade still needs.
    animator->SetEnabled(false); // disabled: the pose freezes too
    engine.RunFrames(30);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), t);
    animator->SetEnabled(true);
    engine.RunFrames(30);
    EXPECT_FALSE(animator->IsInTransition());
}

TEST_F(AnimatorTest, DeactivatingTheObjectSendsItBackToTheDefaultState) {
    // The state is left well before its end, so the return to idle at time 0 comes from the
    // deactivation and not from a clip that ran out.
    animator->Play("attack");
    engine.RunFrames(10);
    animator->GetGameObject()->SetActive(false);
    engine.RunFrames(10);
    animator->GetGameObject()->SetActive(true);
    EXPECT_EQ(animator->CurrentStateName(), "idle");
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.0f);
}

TEST_F(AnimatorTest, ClipLengthByNameIgnoresCaseAndTakesTheFirstMatch) {
    // The lookup goes through the clip names in order and ignores case, so Jump_Up finds jump_up
    // at 0.4 and its own 0.7 cannot be reached by name. No match and an empty name both give -1,
    // which callers have to tell from a real length.
    struct Case {
        const char* name;
        float length;
    };
    const Case cases[] = {
        {"jump_up", 0.4f}, {"JUMP_UP", 0.4f}, {"Jump_Up", 0.4f}, // "jump_up" comes first in the clip list
        {"IDLE", 1.0f},    {"attack", 0.6f},  {"walk", -1.0f},   {"", -1.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(animator->GetClipLength(c.name), c.length) << c.name;
    // The names come in the order of the states, each once: combat_01 is used by two states, and
    // the state without a clip adds nothing. Corvin_combat_01 is missing because no state plays it
    // while no override is set.
    EXPECT_EQ(animator->EffectiveClipNames(),
              (std::vector<std::string>{"idle", "run", "attack", "jump_up", "Jump_Up", "combat_01", "taunt"}));
}

TEST_F(AnimatorTest, OverridesReplaceClipsAndTheirLengths) {
    ASSERT_TRUE(animator->SetOverrideSet("Corvin"));
    EXPECT_FLOAT_EQ(animator->GetClipLength("corvin_COMBAT_01"), 0.8f);
    EXPECT_FLOAT_EQ(animator->GetClipLength("combat_01"), -1.0f); // the names compared are the overriding clips'
    // The state keeps its name and plays the replacing clip, so its length is 0.8 and not the 0.5
    // of combat_01.
    animator->Play("combo1");
    EXPECT_EQ(animator->CurrentClipName(), "Corvin_combat_01");
    EXPECT_FLOAT_EQ(animator->CurrentStateLength(), 0.8f);
    // An override is addressed by the name of the base clip, not of the one that replaces it now,
    // and it reaches the playing state at once, with no new Play.
    animator->SetOverride("combat_01", "attack"); // in code, over the set
    EXPECT_FLOAT_EQ(animator->GetClipLength("attack"), 0.6f);
    EXPECT_EQ(animator->CurrentClipName(), "attack");
    // Clears the set along with the single override, so combat_01 is found under its own name
    // again.
    animator->ClearOverrides();
    EXPECT_FLOAT_EQ(animator->GetClipLength("combat_01"), 0.5f);
}

TEST_F(AnimatorTest, EventsFireOncePerLoopInTimeOrderAndSeveralInOneFrame) {
    animator->Play("taunt");
    // At 0.21 s an event falls into frame 12 (0.21 * 60 = 12.6), and one loop later at 1.215 s
    // into frame 72 (72.9). The third loop would begin at 2.01 s, just after the 120 frames, so
    // there is no third Begin.
    engine.RunFrames(120); // two loops; frame k covers [k/60, (k+1)/60) of clip time
    const std::vector<std::string> expected = {"Begin@0", "Mid:a@12", "Mid:b@12", "Late@54",
                                               "Begin@60", "Mid:a@72", "Mid:b@72", "Late@114"};
    EXPECT_EQ(events, expected);
    events.clear();
    animator->Play("taunt", true);
    // A long frame must not lose events: 0.3 s covers 0 and both at 0.21, and all of them carry
    // the same frame number. Late at 0.91 lies beyond it.
    engine.Tick(0.3); // one long frame passes three events
    EXPECT_EQ(events, (std::vector<std::string>{"Begin@120", "Mid:a@120", "Mid:b@120"}));
    events.clear();
    animator->Play("attack");
    engine.RunFrames(120); // a clip that does not loop fires its event once
    EXPECT_EQ(events.size(), 1u);
    // The first 17 characters end with the first digit of the frame number. The event at 0.3 s
    // falls on the border between two frames, so the exact frame is left open.
    EXPECT_EQ(events[0].substr(0, 17), "OnHit:combat_01@1");
}

TEST_F(AnimatorTest, EventHandlerExceptionsAreLoggedAndPlayingGoesOn) {
    animator->SetEventHandler([](const std::string&, const std::string&) { throw std::runtime_error("no hit box"); });
    animator->Play("taunt");
    LogCapture log;
    // 20 frames are a third of a second, past both Mid events but before Late, so three exceptions
    // are expected. The time must have moved on by all 20 frames, which shows that a throwing
    // handler does not stop the update.
    engine.RunFrames(20);
    EXPECT_EQ(log.Count(LogLevel::Error), 3); // Begin and both Mid events
    EXPECT_TRUE(log.Contains("no hit box"));
    EXPECT_TRUE(log.Contains("'Player'"));
    EXPECT_NEAR(animator->NormalizedTime(), (20.0f / 60.0f) / 1.005f, 1e-4f);
}

TEST_F(AnimatorTest, UnknownStatesWarnOnceAndKeepTheCurrentState) {
    LogCapture log;
    animator->Play("fly");
    animator->CrossFade("fly", 0.1f);
    // A state is also reached by hash, and an unknown hash has a warning of its own. Together with
    // the one for fly, which is given once for two calls, that makes two.
    animator->Play(12345);
    EXPECT_EQ(animator->CurrentStateName(), "idle");
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains("no state 'fly'"));
}

TEST_F(AnimatorTest, UnscaledAnimatorRunsAtTimeScaleZero) {
    auto* menu = GameObject::Create("Popup")->AddComponent<Animator>();
    // Chosen before the controller is set, so this animator runs on real time from its first
    // frame. The fixture's own animator stays on game time and serves as the counterpart that must
    // stand still.
    menu->unscaledTime = true;
    ASSERT_TRUE(menu->SetController("Fighter"));
    Time::SetTimeScale(0.0);
    engine.RunFrames(30);
    EXPECT_NEAR(menu->NormalizedTime(), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.0f);
}

TEST_F(AnimatorTest, RegisteredForTemplates) {
    for (const char* name : {"Animator", "ClipPlayer", "AudioSource", "AudioListener"}) {
        const ComponentType* type = ComponentRegistry::Find(name);
        ASSERT_NE(type, nullptr) << name;
    }
    // The list is compared with its order, so a field added to the animator has to be added here
    // in the same place.
    EXPECT_EQ(ComponentRegistry::Find("Animator")->fieldNames,
              (std::vector<std::string>{"controller", "clipLibraries", "overrideSet", "speed", "unscaledTime"}));
}

TEST_F(AnimatorTest, ClipPlayerPlaysStopsAndEndsOneShotClips) {
    auto* prop = GameObject::Create("Chest")->AddComponent<ClipPlayer>();
    prop->clipLibrary = "Fighter";
    // The handler refers to this local list, so the list has to live for as long as the player can
    // still fire events in this test.
    std::vector<std::string> hits;
    prop->SetEventHandler([&](const std::string& f, const std::string&) { hits.push_back(f); });
    EXPECT_TRUE(prop->Play("attack"));
    EXPECT_TRUE(prop->IsPlaying("attack"));
    // The clip lasts 0.6 s, which is 36 frames: it is still playing after 35 and ends with the
    // next. Its time then stays at the end instead of going back to 0.
    engine.RunFrames(35);
    EXPECT_TRUE(prop->IsPlaying());
    engine.RunFrames(1);
    EXPECT_FALSE(prop->IsPlaying());
    EXPECT_FLOAT_EQ(prop->Time(), 0.6f);
    EXPECT_EQ(hits, (std::vector<std::string>{"OnHit"}));
    EXPECT_TRUE(prop->Play("run")); // loops until stopped
    engine.RunFrames(120);
    EXPECT_TRUE(prop->IsPlaying("run"));
    prop->Stop();
    EXPECT_FALSE(prop->IsPlaying());
    LogCapture log;
    // An unknown clip is reported in the log and by the result, and the player stays stopped.
    EXPECT_FALSE(prop->Play("dance"));
    EXPECT_TRUE(log.Contains("no clip 'dance'"));
}

// A card whose states key its children: a glow image, a tick switched on and off, a badge that moves, a panel
// whose canvas group fades (not its image), the card's own scale.
class AnimatorTrackTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The size is shared by the whole process, so the canvas has a known one here and TearDown
        // puts it back for the tests that follow.
        Screen::SetSize(1920, 1080);
        std::vector<std::string> errors;
        auto& sys = AnimationSystem::I();
        // card_show keys just the glow and the tick, which leaves the badge and the scale to show
        // what happens to a property that one state keys and another does not. The target Gone has
        // no matching child on purpose.
        sys.AddClipLibrary(ClipLibrary::Parse("Card", Parse(R"({"clips":[
            {"name":"card_default","length":1.0,"loop":true,"tracks":[
                {"target":"Glow","property":"alpha","keys":[{"time":0,"value":[0]}]},
                {"target":"Tick","property":"active","keys":[{"time":0,"value":[0]}]},
                {"target":"Badge","property":"position","keys":[{"time":0,"value":[0,0]}]},
                {"property":"scale","keys":[{"time":0,"value":[1]}]}]},
            {"name":"card_show","length":1.0,"loop":true,"tracks":[
                {"target":"Glow","property":"alpha","keys":[{"time":0,"value":[1]}]},
                {"target":"Tick","property":"active","keys":[{"time":0,"value":[1]}]}]},
            {"name":"card_highlight","length":0.5,"loop":false,"tracks":[
                {"target":"Glow","property":"alpha","keys":[{"time":0,"value":[0]},{"time":0.25,"value":[1]},{"time":0.5,"value":[0]}]},
                {"target":"Tick","property":"active","keys":[{"time":0,"value":[0]},{"time":0.2,"value":[1]}]},
                {"target":"Badge","property":"position","keys":[{"time":0,"value":[0,0]},{"time":0.5,"value":[100,-50]}]},
                {"target":"Panel","property":"alpha","keys":[{"time":0,"value":[0.5]}]},
                {"target":"Gone","property":"alpha","keys":[{"time":0,"value":[1]}]},
                {"property":"scale","keys":[{"time":0,"value":[1]},{"time":0.25,"value":[1.2]},{"time":0.5,"value":[1]}]}]}
        ]})"), errors));
        sys.AddController(AnimatorController::Parse("Card", Parse(R"({"defaultState":"Default","states":[
            {"name":"Default","clip":"card_default"},{"name":"Show","clip":"card_show"},{"name":"Highlight","clip":"card_highlight"}
        ]})"), errors));
        ASSERT_TRUE(errors.empty()) << errors[0];
        // The children must carry the names used as targets in the clips, because a track finds
        // its object by name below the animator's own. A track without a target, like the scale,
        // acts on the card itself.
        GameObject* card = ui::UIFactory::CreateImage("Card", canvas->GetGameObject())->GetGameObject();
        glow = ui::UIFactory::CreateImage("Glow", card);
        tick = ui::UIFactory::CreateImage("Tick", card)->GetGameObject();
        badge = ui::UIFactory::CreateRect("Badge", card);
        panel = ui::UIFactory::CreateImage("Panel", card);
        // With a canvas group and an image on one object, the alpha track has two candidates; the
        // tests expect the group to take it.
        group = panel->GetGameObject()->AddComponent<ui::CanvasGroup>();
        animator = card->AddComponent<Animator>();
        ASSERT_TRUE(animator->SetController("Card"));
    }
    void TearDown() override { Screen::Reset(); }
    float CardScale() const { return animator->GetGameObject()->GetTransform().LocalScale().x; }

    // The engine has to stay the first member. Members are initialised in the order they are
    // declared, and the canvas below is created while the fixture is built, so the engine must
    // already exist.
    Engine engine;
    ui::Canvas* canvas = ui::UIFactory::CreateCanvas("Canvas");
    ui::Image* glow = nullptr;
    GameObject* tick = nullptr;
    ui::RectTransform* badge = nullptr;
    ui::Image* panel = nullptr;
    ui::CanvasGroup* group = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTrackTest, AStateKeysItsChildrenInEachPassAndHoldsItsLastKey) {
    LogCapture log;
    // One pass in Default sets the glow to 0 and the tick to off, which gives Highlight a known
    // start.
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(glow->color.a, 0.0f);
    EXPECT_FALSE(tick->ActiveSelf());
    animator->Play("Highlight");
    // The first row, at 0.1 s, traced: the glow is 0.1 / 0.25 = 0.4 of the way to 1, the scale 1 +
    // 0.2 * 0.4 = 1.08, the badge 100 * 0.1 / 0.5 = 20. The tick has its next key at 0.2 and stays
    // off until then.
    struct Step {
        int frames; // run before the check
        float alpha, scale, badgeX;
        bool tick;
    };
    // 60 frames a second: 6 frames = 0.1 s. Between keys the values blend; the switch holds its key.
    const Step steps[] = {
        {6, 0.4f, 1.08f, 20.0f, false},
        {6, 0.8f, 1.16f, 40.0f, true},
        {3, 1.0f, 1.2f, 50.0f, true},
        {15, 0.0f, 1.0f, 100.0f, true},
        {30, 0.0f, 1.0f, 100.0f, true}, // past the end of a clip that does not loop: its last keys hold
    };
    int frame = 0;
    for (const Step& s : steps) {
        engine.RunFrames(s.frames);
        frame += s.frames;
        EXPECT_NEAR(glow->color.a, s.alpha, 1e-4f) << "frame " << frame;
        EXPECT_NEAR(CardScale(), s.scale, 1e-4f) << "frame " << frame;
        EXPECT_NEAR(badge->anchoredPosition.x, s.badgeX, 1e-3f) << "frame " << frame;
        // The badge moves in a straight line to (100, -50), so y is minus half of x at every step.
        EXPECT_NEAR(badge->anchoredPosition.y, -s.badgeX / 2.0f, 1e-3f) << "frame " << frame;
        EXPECT_EQ(tick->ActiveSelf(), s.tick) << "frame " << frame;
    }
    EXPECT_FLOAT_EQ(group->alpha, 0.5f) << "a canvas group takes the alpha";
    EXPECT_FLOAT_EQ(panel->color.a, 1.0f) << "its image keeps its own";
    int warned = 0;
    // Other warnings may be logged too, so those that name the missing child are counted. After 60
    // frames of the same state a repeated report would give far more than one.
    for (const std::string& w : log.Warnings()) warned += w.find("no child 'Gone'") != std::string::npos;
    EXPECT_EQ(warned, 1) << "a missing child is reported once; the other tracks play";

    // Default has no track for the panel, so this change separates the two cases: what it keys
    // goes back to its values, and the group's alpha stays at 0.5.
    animator->Play("Default");
    engine.RunFrames(1);
    EXPECT_FALSE(tick->ActiveSelf());
    EXPECT_FLOAT_EQ(CardScale(), 1.0f);
    EXPECT_EQ(badge->anchoredPosition, glm::vec2(0.0f));
    EXPECT_FLOAT_EQ(group->alpha, 0.5f) << "a property the state does not key keeps its value";
}

TEST_F(AnimatorTrackTest, ACrossFadeBlendsWhatBothStatesKeyAndASwitchFollowsTheNewState) {
    engine.RunFrames(1);
    animator->CrossFade("Show", 0.5f); // Default lasts 1 s: a 0.5 s fade
    // 12 frames are 0.2 s of the 0.5 s fade. The glow goes from 0 in Default to 1 in Show, so its
    // alpha equals the progress, 0.4. On and off cannot be blended, so the tick already takes the
    // value of the new state.
    engine.RunFrames(12);
    EXPECT_NEAR(animator->TransitionProgress(), 0.4f, 1e-4f);
    EXPECT_NEAR(glow->color.a, 0.4f, 1e-4f);
    EXPECT_TRUE(tick->ActiveSelf());
    EXPECT_FLOAT_EQ(CardScale(), 1.0f) << "only the old state keys the scale";
    engine.RunFrames(18);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_FLOAT_EQ(glow->color.a, 1.0f);
    animator->SetEnabled(false); // a disabled animator leaves its children alone
    // The value is set from outside while Show would key 1. It has to survive five frames, which
    // shows that a disabled animator writes nothing.
    glow->SetAlpha(0.3f);
    engine.RunFrames(5);
    EXPECT_FLOAT_EQ(glow->color.a, 0.3f);
}

TEST(AnimationData, BadFilesReportEveryProblemWithItsPath) {
    // The kind selects the parser, and the errors are the full list in the order it reports them.
    // One text often holds several mistakes, since a parser has to go on after the first and name
    // them all in one run.
    struct Case {
        const char* kind;
        const char* json;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"clips", R"({"clips":[{"name":"a","length":0},{"name":"a","length":1,"events":[{"time":2,"function":""}]}]})",
         {"$.clips[0].length: must be more than 0", "$.clips[1].name: clip 'a' is defined twice",
          "$.clips[1].events[0].function: must not be empty", "$.clips[1].events[0].time: must be between 0 and the clip's length"}},
        {"clips", R"({"clips":[{"name":5}]})", {"$.clips[0].name: expected a string, got a number"}},
        {"clips", R"({"clips":[{"name":"t","length":1,"tracks":[{"target":"A","property":"colour","keys":[{"time":0}]},
            {"property":"active","keys":[{"time":0,"value":[1]}]},{"target":"B","property":"alpha","keys":[]},
            {"target":"C","property":"scale","keys":[{"time":0.5},{"time":0.2},{"time":1.5}]}]}]})",
         {"$.clips[0].tracks[0].property: 'colour' is not one of active, alpha, scale, position",
          "$.clips[0].tracks[1].target: an active track needs a child (an animator cannot switch its own object)",
          "$.clips[0].tracks[2].keys: must hold at least one key", "$.clips[0].tracks[3].keys[1].time: keys must be in time order",
          "$.clips[0].tracks[3].keys[2].time: must be between 0 and the clip's length"}},
        {"clips", R"({})", {"$: missing \"clips\""}},
        {"controller", R"({"defaultState":"fly","states":[{"name":"idle","speed":-1},{"name":"idle"}]})",
         {"$.states[0].speed: must be 0 or more", "$.states[1].name: state 'idle' is defined twice",
          "$.defaultState: no state is named 'fly'"}},
        {"controller", R"({"states":[{"name":"idle","loop":"yes"}]})", {"$.states[0].loop: expected true or false, got a string"}},
        {"controller", R"({"states":[{"name":"idle"}],"triggers":[{"trigger":"","to":"idle"},{"trigger":"T","from":"x","to":"y","fade":-1}]})",
         {"$.triggers[0].trigger: must not be empty", "$.triggers[1].to: no state is named 'y'",
          "$.triggers[1].from: no state is named 'x'", "$.triggers[1].fade: must be 0 or more"}},
        {"overrides", R"({"overrides":[{"base":"a","clip":""},{"base":"a","clip":"b"}]})",
         {"$.overrides[0].clip: must not be empty", "$.overrides[1].base: 'a' is overridden twice"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        const Json j = Parse(c.json);
        const std::string kind = c.kind;
        // Any error means that no object is returned, so half-read data cannot be registered. The
        // errors are the exact text with the JSON path, and a changed wording has to be changed
        // here as well.
        bool made = kind == "clips"        ? ClipLibrary::Parse("X", j, errors) != nullptr
                    : kind == "controller" ? AnimatorController::Parse("X", j, errors) != nullptr
                                           : AnimatorOverrideSet::Parse("X", j, errors) != nullptr;
        EXPECT_FALSE(made) << c.json;
        EXPECT_EQ(errors, c.errors) << c.json;
    }
}

TEST(AnimationData, MissingControllerIsReportedAndTheAnimatorPlaysNothing) {
    // This test has no fixture, so it needs an engine of its own, and nothing it does adds a
    // controller of this name. After the failed binding, the calls below have to be harmless: an
    // empty state name and a length of -1.
    Engine engine;
    LogCapture log;
    auto* a = GameObject::Create("Ghost")->AddComponent<Animator>();
    EXPECT_FALSE(a->SetController("NoSuchController"));
    EXPECT_FALSE(a->HasController());
    EXPECT_TRUE(log.Contains("NoSuchController"));
    a->Play("idle");
    engine.RunFrames(5);
    EXPECT_EQ(a->CurrentStateName(), "");
    EXPECT_FLOAT_EQ(a->GetClipLength("idle"), -1.0f);
}

} // namespace

#include "engine/data/AssetValidator.h"
#include "engine/data/Resources.h"
#include "support/TempFolder.h"

namespace {

// Every controller, clip library, override set and clip that an asset's animator or clip player names exists.
TEST(AnimationData, ComponentsNameOnlyFilesThatExist) {
    // The files form a small asset tree of their own. The controller Panel finds its clips through
    // the library of the same name; Other has no such library, so its users have to list
    // clipLibraries themselves.
    kftest::TempFolder folder;
    folder.Write("Animation/Clips/Panel.json", R"({"clips":[{"name":"show","length":0.5,
        "tracks":[{"target":"Frame/Glow","property":"alpha","keys":[{"time":0,"value":[1]}]}]}]})");
    folder.Write("Animation/Controllers/Panel.json", R"({"defaultState":"show","states":[{"name":"show","clip":"show"}]})");
    folder.Write("Animation/Controllers/Other.json", R"({"defaultState":"show","states":[{"name":"show","clip":"show"}]})");
    folder.Write("Animation/Overrides/Panel.json", R"({"controller":"Panel","overrides":[]})");
    // A track's child is found through the literal children, and trusted inside a nested template.
    folder.Write("UI/Good.json", R"({"components":[{"type":"Animator","controller":"Panel","overrideSet":"Panel"}],
        "children":[{"name":"Frame","children":[{"name":"Glow"}]},
                    {"name":"Prop","components":[{"type":"ClipPlayer","clipLibrary":"Panel","clip":"show"}]},
                    {"name":"Listed","components":[{"type":"Animator","controller":"Other","clipLibraries":["Panel"]}],
                     "children":[{"name":"Frame","template":"UI/Frame"}]}]})");
    // Each child breaks a different rule. Child A also lacks Frame/Glow: the library Panel it
    // lists does exist, so its clip is still checked against the children although the other names
    // are wrong.
    folder.Write("UI/Bad.json", R"({"components":[{"type":"Animator","controller":"Nope"}],
        "children":[{"name":"A","components":[{"type":"Animator","controller":"Panel","clipLibraries":["Panel","Gone"],"overrideSet":"Lost"}]},
                    {"name":"B","components":[{"type":"Animator","controller":"Other"}]},
                    {"name":"C","components":[{"type":"ClipPlayer","clipLibrary":"Missing"},{"type":"ClipPlayer","clipLibrary":"Panel","clip":"hide"}]}]})");
    // The root is shared by all tests, so it is saved and put back. No assertion stands between
    // the two calls, as leaving early would keep the temporary folder as the root.
    const std::string oldRoot = Resources::Root();
    Resources::SetRoot(folder.Path());
    // Cleared after each change of root. Otherwise files read under the old root could be served
    // for the same paths under the new one.
    Resources::ClearCache();
    const std::vector<std::string> errors = AssetValidator::Run("animation");
    Resources::SetRoot(oldRoot);
    Resources::ClearCache();
    const std::string bad = (folder / "UI/Bad.json") + ": $";
    // The list is compared whole and in order, and it names UI/Bad.json alone, so any complaint
    // about UI/Good.json or the animation files fails the test too.
    const std::vector<std::string> expected = {
        bad + ".components[0].controller: no animator controller 'Nope' (" + (folder / "Animation/Controllers/Nope.json") + ")",
        bad + ".children[0].components[0].clipLibraries[1]: no clip library 'Gone'",
        bad + ".children[0].components[0].overrideSet: no override set 'Lost'",
        bad + ".children[0].components[0]: clip 'show' keys 'Frame/Glow', which is not a child of this object",
        bad + ".children[1].components[0]: no clipLibraries and no clip library named like the controller 'Other'",
        bad + ".children[2].components[0].clipLibrary: no clip library 'Missing'",
        bad + ".children[2].components[1].clip: library 'Panel' has no clip 'hide'",
    };
    EXPECT_EQ(errors, expected);
}

} // namespace
