/*
 * Checks that components stay in a per-frame call list only for the phases they implement. A
 * component that does not override a phase's call leaves that list after its first call there,
 * which PhaseListSizes shows, while LiveComponentCount goes on counting it. Each Frame ticks one
 * fixed step, so the calls of all three phases can be worked out from the number of frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

// Data holders and event relays: no per-frame work.
class Idle : public Component {};

class OnlyLate : public Component {
public:
    int late = 0;

protected:
    void LateUpdate() override { ++late; }
};

class Counter : public Component {
public:
    int updates = 0, fixed = 0, late = 0;

protected:
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixed; }
    void LateUpdate() override { ++late; }
};

// Inherits its per-frame calls from its base: it must keep them.
class DerivedCounter : public Counter {};

struct Sizes {
    size_t update, fixedUpdate, lateUpdate;
    bool operator==(const Sizes&) const = default;
};

// Copies the engine's sizes into a type with ==, so a test compares all three in one check.
Sizes Lists(const Engine& e) {
    const auto s = e.PhaseListSizes();
    return {s.update, s.fixedUpdate, s.lateUpdate};
}

class PhaseListTest : public ::testing::Test {
protected:
    // A frame of exactly one fixed step.
    void Frame() { engine.Tick(engine.GetTime().fixedDeltaTime); }
    Engine engine;
};

TEST_F(PhaseListTest, ComponentsWithoutPerFrameWorkLeaveEveryPhaseAfterTheirFirstCall) {
    for (int i = 0; i < 300; ++i) GameObject::Create("Idle")->AddComponent<Idle>();
    auto* counter = GameObject::Create("Counter")->AddComponent<Counter>();
    auto* late = GameObject::Create("Late")->AddComponent<OnlyLate>();
    auto* derived = GameObject::Create("Derived")->AddComponent<DerivedCounter>();
    EXPECT_EQ(engine.LiveComponentCount(), 303u);
    // The first fixed step comes before Start, so FixedUpdate first runs in the second frame.
    Frame();
    Frame();
    // Counter and DerivedCounter stay in all three lists; OnlyLate is the third entry in
    // lateUpdate. The 300 idle ones are gone from each.
    EXPECT_EQ(Lists(engine), (Sizes{2, 2, 3}));
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(Lists(engine), (Sizes{2, 2, 3}));
    EXPECT_EQ(engine.LiveComponentCount(), 303u);
    // Five frames give five Updates but four fixed calls, as the first frame's step came before
    // Start.
    EXPECT_EQ(counter->updates, 5);
    EXPECT_EQ(counter->fixed, 4);
    EXPECT_EQ(counter->late, 5);
    EXPECT_EQ(derived->updates, 5);
    EXPECT_EQ(late->late, 5);
}

TEST_F(PhaseListTest, AnIdleComponentStaysOffItsPhasesWhenEnabledAgain) {
    GameObject* go = GameObject::Create("Holder");
    auto* idle = go->AddComponent<Idle>();
    auto* counter = go->AddComponent<Counter>();
    Frame();
    Frame();
    ASSERT_EQ(Lists(engine), (Sizes{1, 1, 1}));
    // Two ways out are mixed: idle is disabled itself and counter goes inactive with its object,
    // so the live count falls to 0.
    idle->SetEnabled(false);
    go->SetActive(false);
    EXPECT_EQ(engine.LiveComponentCount(), 0u);
    go->SetActive(true);
    idle->SetEnabled(true);
    Frame();
    EXPECT_EQ(Lists(engine), (Sizes{1, 1, 1}));
    // Both are live again, yet only counter is in the lists: what was learnt about idle outlasts
    // the re-enable.
    EXPECT_EQ(engine.LiveComponentCount(), 2u);
    EXPECT_EQ(counter->updates, 3);
}

// The order rule (execution order, then first enable) holds among the components that stay.
TEST_F(PhaseListTest, IdleComponentsLeavingDoNotChangeTheOrderOfTheOthers) {
    std::vector<std::string> trace;
    struct Named : Component {
        std::string id;
        int order;
        std::vector<std::string>* trace;
        Named(std::string i, int o, std::vector<std::string>* t) : id(std::move(i)), order(o), trace(t) {}
        int ExecutionOrder() const override { return order; }
        void Update() override { trace->push_back(id); }
    };
    GameObject* go = GameObject::Create("Mixed");
    go->AddComponent<Named>("b", 5, &trace);
    go->AddComponent<Idle>();
    go->AddComponent<Named>("a", -5, &trace);
    go->AddComponent<Idle>();
    // b and c share order 5, so the earlier enable puts b first. The idle components enabled
    // between them drop out, and the second frame must repeat the order of the first.
    go->AddComponent<Named>("c", 5, &trace);
    Frame();
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b", "c", "a", "b", "c"}));
}

} // namespace
