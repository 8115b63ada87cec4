// The usual close of a screen: hide, then pop and run the continuation, once.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "framework/FrameworkTestEnv.h"
#include "framework/ui/BaseAnimationOpenOrHide.h"
#include "framework/ui/BaseUIMenu.h"

namespace {

using KFramework::BaseUIMenu;
using KFramework::UIAction;

// A transition whose hides end when the test says.
class HeldTransition : public KFramework::BaseAnimationOpenOrHide {
public:
    // Actions are kept here instead of being run, so a test can check the state between the
    // request for a hide and its end.
    std::vector<UIAction> pending;
    std::vector<bool> blocks;
    void PlayAnimHide(UIAction action, bool canShowBlock) override {
        pending.push_back(std::move(action));
        blocks.push_back(canShowBlock);
    }
    void EndHides() {
        // The list is emptied before the first action runs, so a hide requested from inside an
        // action lands in the fresh list and not in the one being walked.
        for (UIAction& action : std::exchange(pending, {}))
            if (action) action();
    }
};

class ClosingScreen : public BaseUIMenu {
public:
    // Must be set before the screen can pop, since Pop uses it without a check; MakeScreen points
    // it at the fixture's log.
    std::vector<std::string>* log = nullptr;
    UIAction mAction;
    HeldTransition transition;
    // Only records the call and leaves out the base Pop, so the screen is still there afterwards
    // and a second pop can be seen.
    void Pop() override { log->push_back("pop"); }
    void Close(AfterHide order) { HideThenPop(transition, mAction, order); }
};

class HideThenPopTest : public kftest::FrameworkTest {
protected:
    ClosingScreen* MakeScreen() {
        auto* screen = engine::GameObject::Create("Closing")->AddComponent<ClosingScreen>();
        screen->log = &log;
        screen->mAction = [this] { log.push_back("continue"); };
        return screen;
    }
    std::vector<std::string> log;
};

TEST_F(HideThenPopTest, PopsAndContinuesOnlyWhenTheHideEndsInTheOrderAsked) {
    struct Row {
        const char* name;
        BaseUIMenu::AfterHide order;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {"pop then continue", BaseUIMenu::AfterHide::PopThenContinue, {"pop", "continue"}},
        {"continue then pop", BaseUIMenu::AfterHide::ContinueThenPop, {"continue", "pop"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        log.clear();
        ClosingScreen* screen = MakeScreen();
        screen->Close(row.order);
        EXPECT_TRUE(log.empty()); // nothing before the hide ends
        // A single entry shows that one Close asks for one hide, and that the hide may raise the
        // input block.
        EXPECT_EQ(screen->transition.blocks, std::vector<bool>{true});
        screen->transition.EndHides();
        EXPECT_EQ(log, row.expected);
    }
}

// Both hides stay pending and both pop when they end, but the first one uses up the continuation:
// pop, continue, then a lone pop.
TEST_F(HideThenPopTest, AskedTwiceTheContinuationRunsOnce) {
    ClosingScreen* screen = MakeScreen();
    screen->Close(BaseUIMenu::AfterHide::PopThenContinue);
    screen->Close(BaseUIMenu::AfterHide::PopThenContinue);
    screen->transition.EndHides();
    EXPECT_EQ(log, (std::vector<std::string>{"pop", "continue", "pop"}));
}

TEST_F(HideThenPopTest, AScreenGoneBeforeTheHideEndsDoesNothing) {
    ClosingScreen* screen = MakeScreen();
    screen->Close(BaseUIMenu::AfterHide::PopThenContinue);
    // The pending actions would be destroyed along with the screen's own member, so they are moved
    // out to be run after the screen is gone.
    HeldTransition transition = std::move(screen->transition); // the hide outlives the screen
    engine->DestroyImmediate(screen->GetGameObject());
    transition.EndHides();
    EXPECT_TRUE(log.empty());
}

TEST_F(HideThenPopTest, AContinuationThatDestroysTheScreenIsNotFollowedByAPop) {
    ClosingScreen* screen = MakeScreen();
    engine::GameObject* object = screen->GetGameObject();
    HeldTransition* transition = &screen->transition;
    // Captures the object pointer by value because the action destroys the screen that holds it. A
    // pop after that would add a second entry to the log, which the final check would catch.
    screen->mAction = [this, object] {
        log.push_back("continue");
        engine->DestroyImmediate(object);
    };
    std::vector<UIAction> pending;
    screen->Close(BaseUIMenu::AfterHide::ContinueThenPop);
    pending = std::exchange(transition->pending, {}); // the transition goes with the screen
    for (UIAction& action : pending) action();
    EXPECT_EQ(log, std::vector<std::string>{"continue"});
}

} // namespace
