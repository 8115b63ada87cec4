/*
 * Drives small scenes through whole frames and checks which component callbacks come, in what
 * order and how often. Tracer writes "id:Callback" entries to the vector gTrace points at; a test
 * sets that pointer, creates objects, ticks the engine, then compares what was written. The
 * pointer has to be set before AddComponent, since Awake can come inside that call, and cleared
 * before the vector dies. The later tests count calls in the component itself, for application
 * events and for toggling between frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "support/CaseNames.h"

using namespace engine;

namespace {

using kftest::operator<<; // cases print as their names

// Borrowed from the running test, which owns the vector. While it is null, entries are dropped, so
// whatever an engine calls as it is torn down writes nothing.
std::vector<std::string>* gTrace = nullptr;

class Tracer : public Component {
public:
    explicit Tracer(std::string id, int order = 0) : mId(std::move(id)), mOrder(order) {}
    int ExecutionOrder() const override { return mOrder; }
    bool throwInUpdate = false;

protected:
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void Update() override {
        // The entry goes in before the throw, so a failing Update still shows in the trace.
        Add("Update");
        if (throwInUpdate) throw std::runtime_error("boom");
    }
    void FixedUpdate() override { Add("FixedUpdate"); }
    void LateUpdate() override { Add("LateUpdate"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }
    void OnApplicationPause(bool p) override { Add(p ? "Pause" : "Resume"); }

private:
    void Add(const std::string& what) {
        if (gTrace) gTrace->push_back(mId + ":" + what);
    }
    std::string mId;
    int mOrder;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { gTrace = &trace; }
    void TearDown() override { gTrace = nullptr; }
    // Hands over the entries and leaves the trace empty, so each comparison sees only the calls
    // since the last Take.
    std::vector<std::string> Take() { return std::exchange(trace, {}); }
    std::vector<std::string> trace;
    Engine engine;
};

using Trace = std::vector<std::string>;

TEST_F(LifecycleTest, ActiveCreationAwakesAtOnceAndStartsBeforeFirstUpdate) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Tracer>("a");
    EXPECT_EQ(Take(), (Trace{"a:Awake", "a:OnEnable"}));
    // With nothing carried over, the 0.01 s tick stays below the 0.02 s fixed step and no
    // FixedUpdate enters the trace.
    engine.GetTime().fixedAccumulator = 0;
    engine.Tick(0.01); // no fixed step yet
    EXPECT_EQ(Take(), (Trace{"a:Start", "a:Update", "a:LateUpdate"}));
}

// Awake waits for the object to be active in its hierarchy, whatever the component's own enabled
// flag; OnEnable needs both. Start waits longer still, for a Tick with both true.
TEST_F(LifecycleTest, InactiveCreationDefersAwakeUntilActivated) {
    GameObject* parent = GameObject::Create("p");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("c", parent);
    auto* t = child->AddComponent<Tracer>("c");
    t->SetEnabled(false);
    engine.Tick(0.01);
    EXPECT_TRUE(Take().empty());
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Trace{"c:Awake"})); // disabled: awake but not enabled
    t->SetEnabled(true);
    EXPECT_EQ(Take(), (Trace{"c:OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(Take(), (Trace{"c:OnDisable"}));
    engine.Tick(0.01);
    EXPECT_TRUE(Take().empty()); // never started while inactive
    parent->SetActive(true);
    engine.Tick(0.01);
    EXPECT_EQ(Take(), (Trace{"c:OnEnable", "c:Start", "c:Update", "c:LateUpdate"}));
}

TEST_F(LifecycleTest, OrderIsExecutionOrderThenFirstEnable) {
    GameObject* go = GameObject::Create("o");
    auto* late = go->AddComponent<Tracer>("late", 10);
    go->AddComponent<Tracer>("b");
    go->AddComponent<Tracer>("early", -5);
    late->SetEnabled(false);
    late->SetEnabled(true); // re-enabling keeps its place
    // Drops the entries made while setting up, so the trace holds one frame only.
    Take();
    engine.Tick(0.01);
    Trace t = Take();
    Trace updates;
    // The colon in the search keeps out FixedUpdate and LateUpdate, where other letters stand
    // before "Update".
    for (auto& s : t)
        if (s.find(":Update") != std::string::npos) updates.push_back(s);
    // Added with orders 10, 0 and -5, they run as -5, 0, 10.
    EXPECT_EQ(updates, (Trace{"early:Update", "b:Update", "late:Update"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameThenReadsNull) {
    GameObject* go = GameObject::Create("victim");
    GameObject::Create("child", go)->AddComponent<Tracer>("child");
    auto* tr = go->AddComponent<Tracer>("root");
    // The Refs are taken while the objects live, to see them turn null later; the raw pointers go
    // and tr must not be followed after the second Tick.
    Ref<GameObject> ref(go);
    Ref<Tracer> comp(tr);
    engine.Tick(0.01);
    Take();
    engine.Destroy(go);
    EXPECT_TRUE(ref); // still alive until the frame ends
    engine.Tick(0.01);
    Trace t = Take();
    // Guards the end() - 4 below. Other callbacks of the same tick may come first, so only the
    // tail is compared: OnDisable goes through the whole tree, parent first, before the first
    // OnDestroy, even though the child's Tracer was added before the root's.
    ASSERT_GE(t.size(), 4u);
    EXPECT_EQ(Trace(t.end() - 4, t.end()), (Trace{"root:OnDisable", "child:OnDisable", "root:OnDestroy", "child:OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(comp);
    EXPECT_THROW(comp->GetGameObject(), NullReferenceError);
    EXPECT_EQ(engine.ActiveScene()->FindRoot("victim"), nullptr);
}

TEST_F(LifecycleTest, ExceptionInUpdateIsLoggedAndFrameGoesOn) {
    LogCapture log;
    GameObject* go = GameObject::Create("thrower");
    go->AddComponent<Tracer>("a")->throwInUpdate = true;
    go->AddComponent<Tracer>("b");
    engine.Tick(0.01);
    Trace t = Take();
    // Throwing costs a component only the rest of that Update: its own LateUpdate still comes in
    // the same frame, as does b's Update.
    EXPECT_NE(std::find(t.begin(), t.end(), "b:Update"), t.end());
    EXPECT_NE(std::find(t.begin(), t.end(), "a:LateUpdate"), t.end());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("thrower"), std::string::npos);
    EXPECT_NE(log.Errors()[0].find("boom"), std::string::npos);
}

TEST_F(LifecycleTest, ApplicationPauseReachesEveryLiveComponent) {
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Tracer>("a");
    GameObject* b = GameObject::Create("b");
    b->AddComponent<Tracer>("b");
    // Deactivated only after AddComponent, so b has awoken; an awoken component hears of a pause
    // even while inactive.
    b->SetActive(false);
    Take();
    engine.SendApplicationPause(true);
    EXPECT_EQ(Take(), (Trace{"a:Pause", "b:Pause"}));
}

// One row: this many frames of delta seconds should give expectedSteps calls to FixedUpdate.
struct FixedCase {
    const char* name;
    double delta;
    int frames;
    int expectedSteps;
};

class FixedStepTest : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedStepTest, StepsPerRealDelta) {
    Engine engine;
    std::vector<std::string> trace;
    gTrace = &trace;
    GameObject::Create("f")->AddComponent<Tracer>("f");
    engine.Tick(0.0); // starts the component: FixedUpdate only runs after Start
    for (int i = 0; i < GetParam().frames; ++i) engine.Tick(GetParam().delta);
    // Cleared here because trace is declared after engine and so is destroyed before it; a
    // callback during the engine's teardown would write to a dead vector.
    gTrace = nullptr;
    int steps = static_cast<int>(std::count(trace.begin(), trace.end(), "f:FixedUpdate"));
    EXPECT_EQ(steps, GetParam().expectedSteps);
}

// A step is 0.02 s. Sixty frames of 1/60 s make 1 s, so 50 steps; four of 0.05 s make 0.2 s, so
// 10, with the remainder carried between frames. A delta of 1 s is cut to a third of a second, and
// 0.333 / 0.02 gives 16 whole steps. Three of 0.005 s reach only 0.015 s, so none.
INSTANTIATE_TEST_SUITE_P(Deltas, FixedStepTest,
                         ::testing::Values(FixedCase{"OneSecondAtSixtyFrames", 1.0 / 60.0, 60, 50},
                                           FixedCase{"OneStepAFrame", 0.02, 10, 10},
                                           FixedCase{"TwoOrThreeAFrame", 0.05, 4, 10},
                                           FixedCase{"ClampedToAThirdOfASecond", 1.0, 1, 16},
                                           FixedCase{"NotEnoughTimeYet", 0.005, 3, 0}),
                         kftest::CaseName());

// Thirty ticks of 1/60 s add 0.5 s of unscaled time while scaled time stays at 0, and fixed steps
// follow scaled time. The tolerance covers rounding over the thirty additions.
TEST(FixedStep, TimeScaleZeroRunsNoFixedStep) {
    Engine engine;
    std::vector<std::string> trace;
    gTrace = &trace;
    GameObject::Create("f")->AddComponent<Tracer>("f");
    Time::SetTimeScale(0.0);
    for (int i = 0; i < 30; ++i) engine.Tick(1.0 / 60.0);
    gTrace = nullptr;
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "f:FixedUpdate"), 0);
    EXPECT_DOUBLE_EQ(Time::GetTime(), 0.0);
    EXPECT_NEAR(Time::UnscaledTime(), 0.5, 1e-9);
}

} // namespace

namespace {
class QuitCounter : public engine::Component {
public:
    int quits = 0;

protected:
    void OnApplicationQuit() override { ++quits; }
};
} // namespace

// The second send must reach nobody: a quit handler runs once however often quitting is announced.
TEST(ApplicationEvents, QuitIsSentOnce) {
    engine::Engine engine;
    auto* q = engine::GameObject::Create("q")->AddComponent<QuitCounter>();
    engine.SendApplicationQuit();
    engine.SendApplicationQuit();
    EXPECT_EQ(q->quits, 1);
}

// A long session makes and destroys components by the thousand (every fight) with no application event
// between: the list that events walk must not keep every one ever awoken, and pruning it drops no live one.
TEST(ApplicationEvents, DestroyedComponentsLeaveTheEventListWhileNoEventComes) {
    engine::Engine engine;
    auto* kept = engine::GameObject::Create("kept")->AddComponent<QuitCounter>();
    std::vector<QuitCounter*> last;
    // Each round makes 200 components, so 60 rounds and kept give 12,001. Rounds before the last
    // destroy theirs, and the Tick after Destroy is what carries the destruction out.
    for (int round = 0; round < 60; ++round) {
        std::vector<engine::GameObject*> made;
        last.clear();
        for (int i = 0; i < 200; ++i) {
            made.push_back(engine::GameObject::Create("c"));
            last.push_back(made.back()->AddComponent<QuitCounter>());
        }
        engine.Tick(1.0 / 60.0);
        // The last round's 200 stay alive, so the pointers in last are valid for the quit check
        // below.
        if (round + 1 == 60) break;
        for (auto* o : made) engine.Destroy(o);
        engine.Tick(1.0 / 60.0);
    }
    // The bound leaves room for some dead entries between prunings but is far below 12,001.
    EXPECT_LE(engine.AwokenListSize(), 1024u) << "12,001 components were awoken, 201 are live";
    engine.SendApplicationQuit();
    EXPECT_EQ(kept->quits, 1);
    for (auto* c : last) EXPECT_EQ(c->quits, 1);
}

namespace {
class UpdateCounter : public engine::Component {
public:
    int updates = 0;

protected:
    void Update() override { ++updates; }
};
} // namespace

// Toggling between frames leaves stale entries behind until the next phase; none may run or linger.
TEST(UpdateOrder, RepeatedToggleBetweenFramesUpdatesOnceAFrame) {
    engine::Engine engine;
    auto* c = engine::GameObject::Create("t")->AddComponent<UpdateCounter>();
    engine.Tick();
    for (int i = 0; i < 3; ++i) {
        c->SetEnabled(false);
        c->SetEnabled(true);
    }
    engine.Tick();
    // One Update for each of the two ticks; the three re-enables add none.
    EXPECT_EQ(c->updates, 2);
    c->SetEnabled(false);
    engine.Tick();
    EXPECT_EQ(c->updates, 2);
    // Only enabled components are counted: this one still exists but is disabled.
    EXPECT_EQ(engine.LiveComponentCount(), 0u);
}
