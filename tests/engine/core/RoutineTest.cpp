/*
 * Checks when routines resume, what stops them and how tasks pass results on. A routine runs on a
 * host component: its first step runs inside StartCoroutine, and later steps run inside engine
 * ticks, once the awaited condition holds. Tests count steps or note the frame number from inside
 * the routine, then compare after a known number of ticks. The last tests cover the main-thread
 * queue, which also drains in Tick, and the random generator.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "support/CaseNames.h"

using namespace engine;

namespace {

using kftest::operator<<; // cases print as their names

// Has no callbacks of its own, so whatever a test sees comes from the routines it hosts.
class Host : public Component {};

class RoutineTest : public ::testing::Test {
protected:
    Engine engine;
    // Members are initialized in declaration order, so engine has to stay above host: the object
    // is created while the engine exists.
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    int64_t Frame() const { return Time::FrameCount(); }
};

TEST_F(RoutineTest, FirstStepRunsInsideStart) {
    int steps = 0;
    // The lambda is kept in a local because a coroutine reaches its captures through the lambda
    // object and does not copy them. Calling a temporary lambda would leave later steps reading
    // captures that are gone. The other tests here keep theirs in locals too.
    auto body = [&]() -> Routine {
        ++steps;
        co_await NextFrame();
        ++steps;
    };
    auto h = host->StartCoroutine(body());
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(h.IsRunning());
    engine.Tick();
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(h.IsRunning());
}

// One row: body starts a routine that writes the frame number into the reference it gets once its
// wait is over.
struct WaitCase {
    const char* name;
    double timeScale;
    std::function<Routine(int64_t&)> body;
    int64_t expectedFrame; // frame at which the routine ended; -1 = still waiting after 120 frames
};

class WaitKinds : public ::testing::TestWithParam<WaitCase> {};

TEST_P(WaitKinds, ResumesOnTheExpectedFrame) {
    Engine engine;
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    Time::SetTimeScale(GetParam().timeScale);
    // Still -1 after the loop means that the routine did not end; otherwise the loop stops with
    // the tick in which it did.
    int64_t endedAt = -1;
    host->StartCoroutine(GetParam().body(endedAt));
    for (int i = 0; i < 120 && endedAt < 0; ++i) engine.Tick(1.0 / 60.0);
    EXPECT_EQ(endedAt, GetParam().expectedFrame) << GetParam().name;
}

Routine AfterNextFrame(int64_t& at) {
    co_await NextFrame();
    at = Time::FrameCount();
}
Routine AfterEndOfFrame(int64_t& at) {
    co_await EndOfFrame();
    at = Time::FrameCount();
}
Routine AfterFixed(int64_t& at) {
    co_await FixedStep();
    at = Time::FrameCount();
}
Routine AfterZeroSeconds(int64_t& at) {
    co_await WaitSeconds(0);
    at = Time::FrameCount();
}
// At 1/60 s a tick, 0.5 s is reached by the thirtieth tick, which is frame 29.
Routine AfterHalfSecond(int64_t& at) {
    co_await WaitSeconds(0.5);
    at = Time::FrameCount();
}
Routine AfterHalfRealSecond(int64_t& at) {
    co_await WaitRealSeconds(0.5);
    at = Time::FrameCount();
}
// The condition is tested every frame and the routine goes on in the very frame where it holds,
// hence 5 here and 7 for the WaitWhile case.
Routine AfterCondition(int64_t& at) {
    co_await WaitUntil([] { return Time::FrameCount() >= 5; });
    at = Time::FrameCount();
}
Routine WhileCondition(int64_t& at) {
    co_await WaitWhile([] { return Time::FrameCount() < 7; });
    at = Time::FrameCount();
}
Routine NestedChild(int64_t& at) {
    co_await WaitSeconds(0.1);
    at = -2; // overwritten by the parent right after
}
// The child writes -2 into inner just before it ends, so finding it there proves that the parent
// resumed only after the child was done. Otherwise -3 is reported, which no case expects. The
// child's 0.1 s takes six ticks, so both end in frame 5.
Routine Nested(int64_t& at) {
    int64_t inner = 0;
    co_await NestedChild(inner);
    at = inner == -2 ? Time::FrameCount() : -3;
}

// Frame numbers count from 0; a routine started before the first Tick treats frame 0 as its next frame.
INSTANTIATE_TEST_SUITE_P(
    Routines, WaitKinds,
    ::testing::Values(WaitCase{"next frame", 1, AfterNextFrame, 0}, WaitCase{"end of frame", 1, AfterEndOfFrame, 0},
                      WaitCase{"fixed step", 1, AfterFixed, 1}, // first step happens in frame 1 (0.033 s)
                      WaitCase{"zero seconds yields a frame", 1, AfterZeroSeconds, 0},
                      WaitCase{"half a game second", 1, AfterHalfSecond, 29},
                      WaitCase{"game seconds stand at scale 0", 0, AfterHalfSecond, -1},
                      WaitCase{"real seconds go on at scale 0", 0, AfterHalfRealSecond, 29},
                      WaitCase{"fixed step never at scale 0", 0, AfterFixed, -1},
                      WaitCase{"until", 1, AfterCondition, 5}, WaitCase{"while", 1, WhileCondition, 7},
                      WaitCase{"next frame at scale 0", 0, AfterNextFrame, 0},
                      WaitCase{"nested routine", 1, Nested, 5}),
                         kftest::CaseName());

TEST_F(RoutineTest, DeactivatingTheHostStopsItsRoutinesButDisablingDoesNot) {
    int ticks = 0;
    auto counter = [&]() -> Routine {
        while (true) {
            ++ticks;
            co_await NextFrame();
        }
    };
    auto h = host->StartCoroutine(counter());
    host->SetEnabled(false);
    engine.RunFrames(3);
    // One step inside StartCoroutine and one in each of three frames, although the host is
    // disabled.
    EXPECT_EQ(ticks, 4);
    host->GetGameObject()->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    engine.RunFrames(3);
    EXPECT_EQ(ticks, 4);
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsHostFinishesTheStep) {
    bool afterDeactivate = false, resumed = false;
    auto body = [&]() -> Routine {
        co_await NextFrame();
        // Stopping the routine from inside its own step must not destroy it while it runs: the
        // step goes on to the next co_await, and only then is it not resumed.
        host->GetGameObject()->SetActive(false);
        afterDeactivate = true;
        co_await NextFrame();
        resumed = true;
    };
    auto h = host->StartCoroutine(body());
    engine.RunFrames(3);
    EXPECT_TRUE(afterDeactivate);
    EXPECT_FALSE(resumed);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutineAndNamesTheHost) {
    LogCapture log;
    int other = 0;
    auto thrower = []() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("bad step");
    };
    auto survivor = [&]() -> Routine {
        for (int i = 0; i < 3; ++i) {
            ++other;
            co_await NextFrame();
        }
    };
    auto a = host->StartCoroutine(thrower());
    host->StartCoroutine(survivor());
    engine.RunFrames(4);
    EXPECT_FALSE(a.IsRunning());
    // The survivor counts once at its start and once in each of the next two frames; the third
    // frame ends its loop, so four frames are enough.
    EXPECT_EQ(other, 3);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("host"), std::string::npos);
    EXPECT_NE(log.Errors()[0].find("bad step"), std::string::npos);
}

TEST_F(RoutineTest, StopByHandleAndStopAll) {
    int a = 0, b = 0;
    auto loop = [](int& n) -> Routine {
        while (true) {
            ++n;
            co_await NextFrame();
        }
    };
    auto ha = host->StartCoroutine(loop(a));
    host->StartCoroutine(loop(b));
    engine.Tick();
    ha.Stop();
    engine.Tick();
    // Both count 1 at the start and 2 after the first tick. Stopping a through its handle freezes
    // it there, while b, on the same host, reaches 3.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);
    host->StopAllCoroutines();
    engine.Tick();
    EXPECT_EQ(b, 3);
    EXPECT_EQ(engine.Routines().LiveCount(), 0u);
}

TEST_F(RoutineTest, StartOnInactiveHostIsAnErrorNotACrash) {
    LogCapture log;
    host->GetGameObject()->SetActive(false);
    auto body = []() -> Routine { co_return; };
    // The refused start gives back a handle that is simply not running, so callers can keep and
    // ask it as usual.
    auto h = host->StartCoroutine(body());
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(log.Errors().size(), 1u);
}

Task<int> Answer() {
    co_await WaitSeconds(0.05);
    co_return 42;
}

TEST_F(RoutineTest, TasksCanBePolledAndAwaited) {
    Task<int> t = host->StartTask(Answer());
    EXPECT_TRUE(t.IsStarted());
    EXPECT_FALSE(t.IsCompleted());
    int got = 0;
    // The task is passed by value so that the routine's frame holds its own copy. Copies share one
    // outcome: the waiter gets 42 through its copy and the test reads 42 through t.
    auto waiter = [&](Task<int> task) -> Routine { got = co_await task; };
    host->StartCoroutine(waiter(t));
    engine.RunFrames(5);
    EXPECT_TRUE(t.IsCompleted());
    EXPECT_FALSE(t.IsCanceled());
    EXPECT_EQ(t.Result(), 42);
    EXPECT_EQ(got, 42);
}

TEST_F(RoutineTest, AwaitingAnUnstartedTaskStartsItOnTheHost) {
    int got = 0;
    // The task is not given to StartTask; co_await itself sets it going, and it would otherwise
    // have no host to run on.
    auto waiter = [&]() -> Routine { got = co_await Answer(); };
    host->StartCoroutine(waiter());
    engine.RunFrames(5);
    EXPECT_EQ(got, 42);
}

TEST_F(RoutineTest, CompletionSourceWakesWaiterAtNextPass) {
    TaskCompletionSource<std::string> source;
    std::string got;
    auto waiter = [&]() -> Routine { got = co_await source.GetTask(); };
    host->StartCoroutine(waiter());
    engine.Tick();
    // Completing the source only makes the waiter ready. Code after SetResult can rely on the
    // waiter not having run yet, and the next Tick resumes it.
    source.SetResult(std::string("done"));
    EXPECT_EQ(got, ""); // never inside the completing call
    engine.Tick();
    EXPECT_EQ(got, "done");
}

TEST_F(RoutineTest, StoppedTaskIsCanceledAndReleasesItsWaiters) {
    Task<int> t = host->StartTask(Answer());
    bool waiterDone = false;
    GameObject* other = GameObject::Create("other");
    // The waiter lives on a second object, since deactivating host stops the routines on it and
    // would take the waiter along with the task.
    auto* otherHost = other->AddComponent<Host>();
    auto waiter = [&]() -> Routine {
        // Awaiting a canceled task returns here without throwing; only asking for Result throws. A
        // waiter that cares has to check IsCanceled.
        co_await t;
        waiterDone = true;
    };
    otherHost->StartCoroutine(waiter());
    host->GetGameObject()->SetActive(false);
    engine.RunFrames(2);
    EXPECT_TRUE(t.IsCompleted());
    EXPECT_TRUE(t.IsCanceled());
    EXPECT_TRUE(waiterDone);
    EXPECT_THROW(t.Result(), TaskCanceledError);
}

TEST(MainThread, QueueDrainsAtStartOfFrame) {
    Engine engine;
    int runs = 0;
    // Enqueue only stores the call. Leaving calls posted during the drain for the next frame means
    // that one which posts itself again cannot hold the frame up.
    MainThreadDispatcher::Enqueue([&] {
        ++runs;
        MainThreadDispatcher::Enqueue([&] { ++runs; }); // posted while draining: next frame
    });
    EXPECT_EQ(runs, 0);
    engine.Tick();
    EXPECT_EQ(runs, 1);
    engine.Tick();
    EXPECT_EQ(runs, 2);
}

TEST(RandomTest, RangesAndSeeds) {
    Random a(7), b(7);
    for (int i = 0; i < 1000; ++i) {
        int x = a.Range(0, 3);
        EXPECT_EQ(x, b.Range(0, 3));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 3);
        float f = a.Range(1.0f, 2.0f);
        // Thrown away, but needed: b has to draw as often as a, or the next integers would come
        // from different places in the two sequences.
        b.Range(1.0f, 2.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 2.0f);
    }
    // The upper end is left out for integers, so 5 to 5 is empty; the lower end is returned.
    EXPECT_EQ(a.Range(5, 5), 5);
}

} // namespace
