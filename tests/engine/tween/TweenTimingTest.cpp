/*
 * Pins down when tweens start, advance, finish and call back, counted in frames of 1/60 s. Most
 * tests tween the float in a Box, step the engine a known number of frames and compare the value,
 * the callbacks fired or the frame of completion. Tweens made between frames advance in the very
 * next frame, while those made from a component's Update, through Runner, advance by 0 in the
 * frame that makes them. Further tests cover killing, pausing, looping, restarting, destroyed
 * targets and exceptions thrown by callbacks or setters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

struct Box {
    float value = 0.0f;
};

// The lambdas hold the Box by reference, so the Box must outlive each frame in which the tween can
// still run. Without a target the tween can't be reached by the calls that select by target.
TweenerPtr<float> TweenBox(Box& box, float end, float duration, const Object* target = nullptr) {
    return Tweens::To<float>([&box] { return box.value; }, [&box](const float& v) { box.value = v; }, end, duration, target);
}

// Runs a function from a component's Update on a chosen frame.
class Runner : public Component {
public:
    std::function<void()> onUpdate;

protected:
    void Update() override {
        if (onUpdate) {
            // Moved to a local and cleared before the call, so the function runs once and may set
            // a new onUpdate without destroying itself while it runs. The explicit null is needed
            // because a moved-from std::function has an unspecified state.
            auto fn = std::move(onUpdate);
            onUpdate = nullptr;
            fn();
        }
    }
};

class TweenTest : public ::testing::Test {
protected:
    Engine engine; // 1/60 s frames
};

TEST_F(TweenTest, GameTimeTweenReachesItsEndAfterItsDuration) {
    Box box;
    int completedAt = -1;
    TweenBox(box, 1.0f, 0.5f)->SetEase(Ease::Linear).OnComplete([&] { completedAt = int(Time::FrameCount()); });
    engine.RunFrames(15); // made between frames: the first frame counts
    EXPECT_NEAR(box.value, 0.5f, 1e-4f);
    EXPECT_EQ(completedAt, -1);
    engine.RunFrames(15);
    EXPECT_FLOAT_EQ(box.value, 1.0f);
    EXPECT_EQ(completedAt, 29); // the 30th frame (frames count from 0)
    EXPECT_EQ(TweenManager::I().Count(), 0u);
}

TEST_F(TweenTest, TweenMadeDuringAFrameStartsFromThatMoment) {
    Box box;
    int completedAt = -1;
    GameObject* go = GameObject::Create("runner");
    auto* runner = go->AddComponent<Runner>();
    // Uses up frame 0, so that the tween below is made in frame 1.
    engine.Tick();
    runner->onUpdate = [&] {
        TweenBox(box, 1.0f, 0.5f)->SetEase(Ease::Linear).OnComplete([&] { completedAt = int(Time::FrameCount()); });
    };
    engine.Tick(); // frame 1 makes it; its pass advances it by 0
    EXPECT_FLOAT_EQ(box.value, 0.0f);
    // Frames 2 to 30 give the tween 29 of the 30 steps it needs; frame 31 brings the last.
    engine.RunFrames(29);
    EXPECT_EQ(completedAt, -1);
    engine.Tick();
    EXPECT_EQ(completedAt, 31); // 30 frames after the one that made it
    EXPECT_FLOAT_EQ(box.value, 1.0f);
}

TEST_F(TweenTest, AtTimeScaleZeroOnlyRealTimeTweensMove) {
    Box game, real;
    bool realDone = false;
    TweenBox(game, 1.0f, 0.5f)->SetEase(Ease::Linear);
    TweenBox(real, 1.0f, 0.5f)->SetEase(Ease::Linear).SetIgnoreTimeScale().OnComplete([&] { realDone = true; });
    Time::SetTimeScale(0.0);
    engine.RunFrames(30);
    EXPECT_FLOAT_EQ(game.value, 0.0f);
    EXPECT_FLOAT_EQ(real.value, 1.0f);
    EXPECT_TRUE(realDone);
    Time::SetTimeScale(2.0); // game time now runs twice as fast
    // 15 frames at double speed are 2 * 15 / 60 = 0.5 s of game time, the tween's whole duration,
    // so none of it had passed while the scale was 0.
    engine.RunFrames(15);
    EXPECT_FLOAT_EQ(game.value, 1.0f);
}

TEST_F(TweenTest, DelayHoldsTheStartAndOnStartFiresWhenItEnds) {
    Box box;
    box.value = 3.0f;
    int startedAt = -1;
    TweenBox(box, 4.0f, 0.25f)->SetDelay(0.25f).SetEase(Ease::Linear).OnStart([&] { startedAt = int(Time::FrameCount()); });
    box.value = 2.0f; // the start value is read when the delay is over
    // Frames 0 to 13 cover 14/60 s, just short of the 0.25 s delay, so nothing has been written to
    // the box yet. Frame 14 ends the delay, and 15 more frames play the tween from 2 to 4.
    engine.RunFrames(14);
    EXPECT_EQ(startedAt, -1);
    EXPECT_FLOAT_EQ(box.value, 2.0f);
    engine.Tick();
    EXPECT_EQ(startedAt, 14);
    engine.RunFrames(15);
    EXPECT_FLOAT_EQ(box.value, 4.0f);
}

TEST_F(TweenTest, CallbacksNeverFireInsideTheCallThatMakesTheTween) {
    Box box;
    std::vector<std::string> calls;
    GameObject* go = GameObject::Create("runner");
    auto* runner = go->AddComponent<Runner>();
    engine.Tick();
    runner->onUpdate = [&] {
        // A duration of 0 still goes through start, update, complete and kill, in that order. The
        // lambdas are attached after the tween exists, so a tween that finished inside the making
        // call would miss them.
        TweenBox(box, 5.0f, 0.0f)
            .get()
            ->OnStart([&] { calls.push_back("start"); })
            .OnUpdate([&] { calls.push_back("update"); })
            .OnComplete([&] { calls.push_back("complete"); })
            .OnKill([&] { calls.push_back("kill"); });
        Tweens::DelayedCall(0.0f, [&] { calls.push_back("delayed"); });
        calls.push_back("made");
    };
    engine.Tick();
    // Made in Update, completed in the same frame's tween pass, never inside the making call.
    EXPECT_EQ(calls, (std::vector<std::string>{"made", "start", "update", "complete", "kill", "delayed"}));
    EXPECT_FLOAT_EQ(box.value, 5.0f);

    calls.clear();
    Tweens::DelayedCall(0.0f, [&] { calls.push_back("between frames"); });
    EXPECT_TRUE(calls.empty());
    engine.Tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"between frames"}));
}

TEST_F(TweenTest, KillWithAndWithoutComplete) {
    struct Case {
        bool complete;
        float expectedValue;
        bool expectComplete;
    };
    for (const Case c : {Case{false, 0.5f, false}, Case{true, 1.0f, true}}) {
        SCOPED_TRACE(c.complete ? "complete" : "no complete");
        GameObject* target = GameObject::Create("target");
        Box box;
        bool completed = false, killed = false;
        TweenBox(box, 1.0f, 1.0f, target)->SetEase(Ease::Linear).OnComplete([&] { completed = true; }).OnKill([&] { killed = true; });
        engine.RunFrames(30);
        // Half the duration has passed. A plain kill leaves the value at 0.5, while a completing
        // one first jumps to the end and fires OnComplete; OnKill fires either way.
        EXPECT_EQ(Tweens::Kill(target, c.complete), 1);
        EXPECT_NEAR(box.value, c.expectedValue, 1e-4f);
        EXPECT_EQ(completed, c.expectComplete);
        EXPECT_TRUE(killed);
        EXPECT_FALSE(Tweens::IsTweening(target, true));
        const float frozen = box.value;
        // The tween had 30 frames left, so 40 would show it moving on if it were still alive.
        engine.RunFrames(40);
        EXPECT_FLOAT_EQ(box.value, frozen);
        engine.DestroyImmediate(target);
    }
}

TEST_F(TweenTest, KillByTargetLeavesOtherTargetsAlone) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    Box boxA, boxB;
    TweenBox(boxA, 1.0f, 1.0f, a);
    // Two tweens on one target may drive the same value; the kill below must find both and report
    // 2, then 0 once they are gone.
    TweenBox(boxA, 1.0f, 1.0f, a);
    TweenBox(boxB, 1.0f, 1.0f, b)->SetEase(Ease::Linear);
    EXPECT_EQ(Tweens::Kill(a), 2);
    EXPECT_EQ(Tweens::Kill(a), 0);
    engine.RunFrames(60);
    EXPECT_FLOAT_EQ(boxA.value, 0.0f);
    EXPECT_FLOAT_EQ(boxB.value, 1.0f);
}

TEST_F(TweenTest, YoyoLoopsPlayBackAndForth) {
    struct Case {
        int loops;
        float end;
    };
    // Each pass counts as one loop, so an even count ends back at the start and an odd count at
    // the end value.
    for (const Case c : {Case{2, 0.0f}, Case{3, 1.0f}}) {
        SCOPED_TRACE(c.loops);
        Box box;
        int steps = 0;
        TweenBox(box, 1.0f, 0.5f)->SetEase(Ease::Linear).SetLoops(c.loops, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
        engine.RunFrames(15);
        EXPECT_NEAR(box.value, 0.5f, 1e-4f);
        engine.RunFrames(30); // 0.75 s: a quarter back
        EXPECT_NEAR(box.value, 0.5f, 1e-4f);
        // This makes 105 frames, or 1.75 s, which is past the 1.5 s that three passes take.
        engine.RunFrames(60);
        EXPECT_FLOAT_EQ(box.value, c.end);
        EXPECT_EQ(steps, c.loops);
    }
}

TEST_F(TweenTest, EndlessRestartLoopRunsUntilKilled) {
    Box box;
    int steps = 0;
    auto t = TweenBox(box, 1.0f, 0.25f);
    t->SetEase(Ease::Linear).SetLoops(-1).OnStepComplete([&] { ++steps; });
    // 600 frames are 10 s, and 10 / 0.25 gives 40 finished loops.
    engine.RunFrames(600);
    EXPECT_TRUE(t->IsActive());
    EXPECT_EQ(steps, 40);
    t->Kill();
    EXPECT_FALSE(t->IsActive());
    t->Play(); // a killed tween ignores control calls
    engine.RunFrames(10);
    EXPECT_EQ(steps, 40);
}

TEST_F(TweenTest, CompleteOnAnEndlessTweenEndsItsCurrentLoop) {
    Box box;
    bool completed = false;
    auto t = TweenBox(box, 1.0f, 1.0f);
    t->SetEase(Ease::Linear).SetLoops(-1).OnComplete([&] { completed = true; });
    // 1.5 s is halfway through the second loop. Complete must jump to that loop's end value and
    // finish the tween although its loop count has no end.
    engine.RunFrames(90);
    t->Complete();
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(box.value, 1.0f);
    EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenTest, DestroyedTargetKillsItsTweensSilently) {
    GameObject* target = GameObject::Create("target");
    Box box;
    int calls = 0;
    TweenBox(box, 1.0f, 1.0f, target)->SetEase(Ease::Linear).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
    auto seq = Tweens::NewSequence(target);
    seq->AppendInterval(0.5f).AppendCallback([&] { ++calls; });
    engine.RunFrames(10);
    LogCapture log;
    engine.Destroy(target);
    engine.Tick(); // the destroy takes effect at the end of this frame
    // Read after the tick and not before it, because the target lives until the end of that frame
    // and its tween may still move.
    const float atDestroy = box.value;
    // Long enough for both the tween and the sequence's 0.5 s interval to have run out, so a
    // leftover callback would raise the count. Even OnKill must stay silent here.
    engine.RunFrames(120);
    EXPECT_FLOAT_EQ(box.value, atDestroy);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(seq->IsActive());
    EXPECT_EQ(TweenManager::I().Count(), 0u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TweenTest, InactiveTargetKeepsTweening) {
    GameObject* target = GameObject::Create("target");
    target->SetActive(false);
    Box box;
    TweenBox(box, 1.0f, 0.5f, target)->SetEase(Ease::Linear);
    engine.RunFrames(30);
    EXPECT_FLOAT_EQ(box.value, 1.0f);
}

TEST_F(TweenTest, CallbackExceptionIsLoggedAndTheTweenGoesOn) {
    GameObject* target = GameObject::Create("Hero");
    Box box;
    bool completed = false;
    // OnUpdate throws on every call, yet the tween must reach its end at 0.1 s, which is 6 of the
    // 10 frames below. The log entry carries the message and the target's name.
    TweenBox(box, 1.0f, 0.1f, target)->OnUpdate([] { throw std::runtime_error("bad update"); }).OnComplete([&] { completed = true; });
    LogCapture log;
    engine.RunFrames(10);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(log.Contains("bad update"));
    EXPECT_TRUE(log.Contains("'Hero'"));
}

TEST_F(TweenTest, SetterExceptionKillsOnlyThatTween) {
    Box good;
    auto bad = Tweens::To<float>([] { return 0.0f; }, [](const float&) { throw NullReferenceError("gone"); }, 1.0f, 0.5f);
    TweenBox(good, 1.0f, 0.5f);
    LogCapture log;
    engine.RunFrames(30);
    EXPECT_FALSE(bad->IsActive());
    EXPECT_FLOAT_EQ(good.value, 1.0f);
    // One error and not one per frame: the tween is killed at the first throw, so its setter isn't
    // called again.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(TweenTest, PauseAndPlayByTarget) {
    GameObject* target = GameObject::Create("target");
    Box box;
    TweenBox(box, 1.0f, 1.0f, target)->SetEase(Ease::Linear);
    engine.RunFrames(30);
    EXPECT_EQ(Tweens::Pause(target), 1);
    // By default a paused tween doesn't count as tweening; passing true includes it.
    EXPECT_FALSE(Tweens::IsTweening(target));
    EXPECT_TRUE(Tweens::IsTweening(target, true));
    engine.RunFrames(30);
    EXPECT_NEAR(box.value, 0.5f, 1e-4f);
    Tweens::Play(target);
    // The paused frames don't count towards the duration: 30 frames before the pause and 30 after
    // it make up the one second.
    engine.RunFrames(30);
    EXPECT_FLOAT_EQ(box.value, 1.0f);
}

TEST_F(TweenTest, SpeedBasedDurationFollowsTheDistance) {
    Box box;
    box.value = 0.25f;
    int completedAt = -1;
    // 0.5 units per second over 0.75 - 0.25 = 0.5 units: one second.
    TweenBox(box, 0.75f, 0.5f)->SetSpeedBased().SetEase(Ease::OutCubic).OnComplete([&] { completedAt = int(Time::FrameCount()); });
    // Frames 0 to 58. The ease bends the progress but not the total time, so completion falls on
    // frame 59 for a one-second tween.
    engine.RunFrames(59);
    EXPECT_EQ(completedAt, -1);
    engine.Tick();
    EXPECT_EQ(completedAt, 59);
    EXPECT_FLOAT_EQ(box.value, 0.75f);
}

TEST_F(TweenTest, RelativeFromAndAutoKillOffWithRestart) {
    Box box;
    box.value = 10.0f;
    auto t = TweenBox(box, 5.0f, 0.5f);
    // The relative end is measured from the From value, not from the box's 10, so the tween runs
    // from 0 to 0 + 5 = 5.
    t->From(0.0f).SetRelative();
    EXPECT_FLOAT_EQ(box.value, 0.0f); // From jumps at once
    t->SetEase(Ease::Linear).SetAutoKill(false);
    engine.RunFrames(30);
    EXPECT_FLOAT_EQ(box.value, 5.0f);
    // With auto-kill off a finished tween is both complete and active, which is what lets Restart
    // play it again.
    EXPECT_TRUE(t->IsActive());
    EXPECT_TRUE(t->IsComplete());
    // Restart writes the start value at once, without waiting for a frame; 15 of 30 frames then
    // give half of 5.
    t->Restart();
    EXPECT_FLOAT_EQ(box.value, 0.0f);
    engine.RunFrames(15);
    EXPECT_NEAR(box.value, 2.5f, 1e-4f);
}

} // namespace
