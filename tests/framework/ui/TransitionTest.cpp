/*
 * Checks how screen transitions play, wait and then run their action, and when they raise or lower
 * the shared input block. The base fixture builds an animated panel and an animator transition
 * over it, and the tween fixture adds a canvas group and a fade on the same panel. Tests start a
 * transition, step the engine frame by frame at 60 frames a second, and read what the action
 * wrote. Each entry holds the action's name and the block's state at that moment, so one string
 * checks both the call and its order against the lowering of the block.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/CaseNames.h"
#include "framework/ui/MenuTestEnv.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/BlockUI.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/OpenOrHideByAnimator.h"
#include "framework/ui/OpenOrHideByTween.h"

using namespace KFramework;

namespace {

using kftest::operator<<; // cases print as their names

class TransitionTest : public kftest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        engine::GameObject* panel = engine::GameObject::Create("Panel", CanvasManager::UIRectTrans()->GetGameObject());
        animator = panel->AddComponent<engine::Animator>();
        animator->controller = "PopupTransition";
        animator->unscaledTime = true;
        animator->Rebind();
        anim.animatorMenu.Reset(animator);
        anim.nameAnimShow = "show";
        anim.nameAnimHide = "hide";
        anim.nameAnimDefault = "default";
        // Custom shares the show state, which is why the custom rows of the table expect "show" as
        // the animator's state.
        anim.nameAnimCustom = "show";
        // Half a second is 30 frames, and the frame counts in the tests below rest on that.
        anim.durationShow = anim.durationHide = anim.durationDefault = anim.durationCustom = 0.5f;
    }
    // The action writes down whether the block was up when it ran.
    UIAction Action(const std::string& name) {
        // The block is read when the action runs, not when it is made: "a free" means that the
        // block was already down by then.
        return [this, name] { actions.push_back(name + (BlockUI::IsShown() ? " blocked" : " free")); };
    }
    // Returns how many ticks it took, counting from 1, or -1 when the limit passes. The list must
    // be empty beforehand, or the first tick already counts as a hit.
    int FramesUntilAction(int limit = 600) {
        for (int f = 1; f <= limit; ++f) {
            engine->Tick();
            if (!actions.empty()) return f;
        }
        return -1;
    }

    engine::Animator* animator = nullptr;
    OpenOrHideByAnimator anim;
    std::vector<std::string> actions;
};

enum class AnimOp { Show, Hide, Default, Custom, Play, OtherAnim };

// One call and what is expected of it. The three settings before the time scale are applied or
// passed as they stand; the last three fields are checked right after the call, during the wait
// and at its end.
struct AnimCase {
    const char* name;
    AnimOp op;
    bool canShowBlock;
    bool blockOpenBefore;
    bool suppress;        // disableActionCustom
    double timeScale;
    bool blockedDuring;   // the block while the wait runs
    const char* action;   // what the action wrote, "" when it is not called
    const char* state;    // the animator's state after the call
};

class AnimatorTransitionTest : public TransitionTest, public ::testing::WithParamInterface<AnimCase> {};

TEST_P(AnimatorTransitionTest, PlaysItsStateWaitsAndActsWithItsBlockRules) {
    const AnimCase& c = GetParam();
    // The block, the suppression and the time scale are set before the call, so the transition
    // starts under the row's conditions.
    if (c.blockOpenBefore) BlockUI::Show();
    anim.disableActionCustom(c.suppress);
    engine::Time::SetTimeScale(c.timeScale);
    switch (c.op) {
    case AnimOp::Show: anim.PlayAnimShow(Action("a"), c.canShowBlock); break;
    case AnimOp::Hide: anim.PlayAnimHide(Action("a"), c.canShowBlock); break;
    case AnimOp::Default: anim.PlayAnimDefault(Action("a"), c.canShowBlock); break;
    case AnimOp::Custom: anim.PlayAnimCustom(Action("a"), c.canShowBlock); break;
    case AnimOp::Play: anim.PlayAnim("hide", 0.5f, Action("a"), c.canShowBlock); break;
    case AnimOp::OtherAnim: anim.PlayAnimOtherAnim("show", 0.5f, Action("a"), c.canShowBlock); break;
    }
    // Read before any tick, so the state has to change within the call itself.
    EXPECT_EQ(animator->CurrentStateName(), c.state);
    engine->RunFrames(29); // 0.483 s: still waiting
    EXPECT_EQ(BlockUI::IsShown(), c.blockedDuring);
    EXPECT_TRUE(actions.empty());
    engine->Tick(); // 0.5 s
    if (*c.action) EXPECT_EQ(actions, std::vector<std::string>{c.action});
    else EXPECT_TRUE(actions.empty());
    // Another half second gives a wrongly repeated action time to show up.
    engine->RunFrames(30);
    EXPECT_LE(actions.size(), 1u); // once only
}

// The same canShowBlock means different things: with true, a hide or custom raises the block for
// the wait, a show lowers one that is open, and default takes no notice of it. With false, a block
// that was already up stays up, so HideWithoutBlockLeavesAnOpenBlockUp expects it during the wait
// and "a blocked" from the action.
const AnimCase kAnimCases[] = {
    {"HideBlocksForItsWholeWaitAndActsAfterLoweringIt", AnimOp::Hide, true, false, false, 1.0, true, "a free", "hide"},
    {"HideAtTimeScaleZeroWaitsRealSeconds", AnimOp::Hide, true, false, false, 0.0, true, "a free", "hide"},
    {"HideWithoutBlockLeavesInputAlone", AnimOp::Hide, false, false, false, 1.0, false, "a free", "hide"},
    {"HideWithoutBlockLeavesAnOpenBlockUp", AnimOp::Hide, false, true, false, 1.0, true, "a blocked", "hide"},
    {"ShowLowersAnOpenBlockAtOnce", AnimOp::Show, true, true, false, 1.0, false, "a free", "show"},
    {"ShowWithoutBlockLeavesItUp", AnimOp::Show, false, true, false, 1.0, true, "a blocked", "show"},
    {"ShowNeverRaisesTheBlock", AnimOp::Show, true, false, false, 1.0, false, "a free", "show"},
    {"DefaultIgnoresCanShowBlock", AnimOp::Default, true, false, false, 1.0, false, "a free", "default"},
    {"CustomBlocksAndActs", AnimOp::Custom, true, false, false, 1.0, true, "a free", "show"},
    {"CustomSuppressedPlaysAndWaitsButDoesNotAct", AnimOp::Custom, false, false, true, 1.0, false, "", "show"},
    {"PlayAnimIgnoresTheSuppression", AnimOp::Play, true, false, true, 1.0, true, "a free", "hide"},
    {"OtherAnimSuppressed", AnimOp::OtherAnim, true, false, true, 1.0, true, "", "show"},
    {"OtherAnimActs", AnimOp::OtherAnim, true, false, false, 0.0, true, "a free", "show"},
};
INSTANTIATE_TEST_SUITE_P(Operations, AnimatorTransitionTest, ::testing::ValuesIn(kAnimCases),
                         kftest::CaseName());

// A wait begun at time scale 0 counts real time, as the table shows, but one begun at 1 follows
// the scale. Here 15 of 30 frames pass, the 120 paused ones count for nothing, and 15 are left
// after the pause.
TEST_F(TransitionTest, AWaitBegunInPlayStallsWhileThePauseLastsAndGoesOnAfter) {
    anim.PlayAnimHide(Action("a"), true);
    engine->RunFrames(15);
    engine::Time::SetTimeScale(0.0);
    engine->RunFrames(120);
    EXPECT_TRUE(actions.empty());
    EXPECT_TRUE(BlockUI::IsShown());
    engine::Time::SetTimeScale(1.0);
    EXPECT_EQ(FramesUntilAction(), 15);
}

TEST_F(TransitionTest, TheFirstClosingToFinishLowersTheSharedBlockForTheOther) {
    // The copy drives the same animator but has its own durations, so its hide takes 60 frames
    // against 30 for the other.
    OpenOrHideByAnimator longer = anim;
    longer.durationHide = 1.0f;
    longer.PlayAnimHide(Action("long"), true);
    anim.PlayAnimHide(Action("short"), true);
    engine->RunFrames(30);
    EXPECT_EQ(actions, std::vector<std::string>{"short free"});
    EXPECT_FALSE(BlockUI::IsShown()); // the longer one's remaining time is unblocked
    engine->RunFrames(30);
    EXPECT_EQ(actions, (std::vector<std::string>{"short free", "long free"}));
}

// Starting a second operation does not cancel the first. The hide ends at frame 30 and the show,
// begun at frame 10, at frame 40, both within the 50 frames run.
TEST_F(TransitionTest, TwoOperationsOnOneTransitionBothRunToTheirEnds) {
    anim.PlayAnimHide(Action("first"), false);
    engine->RunFrames(10);
    anim.PlayAnimShow(Action("second"), false);
    engine->RunFrames(40);
    EXPECT_EQ(actions, (std::vector<std::string>{"first free", "second free"}));
}

TEST_F(TransitionTest, AnUnknownStateOrNoAnimatorStillWaitsAndActs) {
    engine::LogCapture log;
    anim.nameAnimHide = "nowhere";
    anim.PlayAnimHide(Action("a"), true);
    // The unknown name leaves the animator in the state it was in, yet the wait still lasts its
    // full 30 frames.
    EXPECT_EQ(animator->CurrentStateName(), "default");
    EXPECT_EQ(FramesUntilAction(), 30);
    // With no animator set, the duration alone drives the wait: 0.25 s is 15 frames.
    OpenOrHideByAnimator none;
    none.durationShow = 0.25f;
    none.PlayAnimShow(Action("b"), true);
    engine->RunFrames(15);
    EXPECT_EQ(actions.back(), "b free");
    anim.PlayAnimShow(nullptr, true); // an empty action just ends
    engine->RunFrames(40);
}

TEST_F(TransitionTest, AScreenDestroyedMidTransitionStillGetsTheBlockLowered) {
    WriteProbe("Popup/Doomed", 2);
    BaseUIMenu* doomed = CanvasManager::Push("Popup/Doomed");
    engine::Ref<BaseUIMenu> ref(doomed);
    // The action holds a Ref and not a raw pointer, because the screen is destroyed before the
    // wait ends and the Ref then tests false.
    anim.PlayAnimHide([ref] { if (ref) ref->Pop(); }, true);
    EXPECT_TRUE(BlockUI::IsShown());
    CanvasManager::PopSelf(doomed, true);
    // The wait is 30 frames, so 31 take it past its end. It goes on although the screen is gone,
    // and that is what brings the block down.
    engine->RunFrames(31);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(BlockUI::IsShown());
}

// The block is lowered before the action is called, so a throw cannot leave it up. The exception
// ends up in the log and does not escape from RunFrames.
TEST_F(TransitionTest, AnActionThatThrowsEndsItsRoutineWithTheBlockAsItWasLeft) {
    engine::LogCapture log;
    anim.PlayAnimHide([] { throw std::runtime_error("boom"); }, true);
    engine->RunFrames(31);
    EXPECT_FALSE(BlockUI::IsShown());
    EXPECT_TRUE(log.Contains("boom"));
}

TEST_F(TransitionTest, DisableActionCustomIsReadWhenTheWaitEnds) {
    anim.PlayAnimCustom(Action("a"), false);
    engine->RunFrames(10);
    // Set at frame 10 of 30, after the call but before the wait ends, and still enough to keep the
    // action from running.
    anim.disableActionCustom(true); // a skip while the custom state plays
    engine->RunFrames(30);
    EXPECT_TRUE(actions.empty());
    OpenOrHideByAnimator copy = anim;
    copy.disableActionCustom(false);
    EXPECT_TRUE(anim.disableActionCustom()); // a copy has its own flag
}

// ---- the input block ----

TEST_F(TransitionTest, TheBlockIsOneScreenNotACounter) {
    BlockUI* block = BlockUI::I();
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(BlockUI::IsShown()); // built, waiting in the cache
    EXPECT_EQ(block->UILayer(), eUILayer::AlwaysOnTop);
    BlockUI::Show();
    BlockUI::Show();
    // Two shows leave one entry in the stack, so the single Hide that follows is enough to close
    // it.
    EXPECT_EQ(CanvasManager::GetUIStackCount(eUILayer::AlwaysOnTop), 1);
    BlockUI::Hide();
    EXPECT_FALSE(BlockUI::IsShown());
    BlockUI::Hide(); // already closed: nothing
    // Hiding keeps the instance, and the same one is handed out again.
    EXPECT_EQ(BlockUI::I(), block);
}

TEST_F(TransitionTest, ABlockFirstOpenedByShowIsTheOneHideCloses) {
    BlockUI::Show(); // before anybody asked for I
    EXPECT_TRUE(BlockUI::IsShown());
    BlockUI::Hide();
    EXPECT_FALSE(BlockUI::IsShown());
    // One cached instance means that Show and Hide worked on the same block and no second one was
    // built.
    EXPECT_EQ(CanvasManager::UICached[BlockUI::Identifier].size(), 1u);
}

TEST_F(TransitionTest, AMenuPushedWhileTheBlockIsUpLeavesItUp) {
    WriteProbe("Menu/Hub", 1);
    BlockUI::Show();
    CanvasManager::Push("Menu/Hub");
    EXPECT_TRUE(BlockUI::IsShown());
}

// ---- tween transitions ----

class TweenTransitionTest : public TransitionTest {
protected:
    void SetUp() override {
        // The base set-up must come first, since the group is added to the animator's object.
        TransitionTest::SetUp();
        group = animator->GetGameObject()->AddComponent<engine::ui::CanvasGroup>();
        fade.canvasHolder.Reset(group);
        fade.durationShow = fade.durationHide = fade.durationDefault = 0.5f;
        // A linear fade makes the alpha in mid-fade easy to work out: half the time is half the
        // way.
        fade.easeType = engine::Ease::Linear;
    }
    engine::ui::CanvasGroup* group = nullptr;
    OpenOrHideByTween fade;
};

TEST_F(TweenTransitionTest, ShowFadesInFromZeroOnRealTimeWithTheBlockUpThenActs) {
    // An alpha other than 0 shows that the fade really restarts from zero and does not go on from
    // where it was.
    group->SetAlpha(0.7f);
    engine::Time::SetTimeScale(0.0);
    fade.PlayAnimShow(Action("shown"), true);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_TRUE(BlockUI::IsShown());
    engine->RunFrames(15);
    EXPECT_NEAR(group->alpha, 0.5f, 0.01f);
    // The first 15 frames brought the alpha to 0.5 and the other 15 finish the 30. They count
    // although the time scale is 0.
    EXPECT_EQ(FramesUntilAction(), 15);
    EXPECT_EQ(actions, std::vector<std::string>{"shown free"});
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
}

// The show is at about 0.5 after 15 frames, and one tick of the hide must take it slightly lower,
// not jump to 1 or 0. Unlike the animator transitions, the fade that is taken over loses its
// action, so only "hidden" is written.
TEST_F(TweenTransitionTest, AHideStartedDuringAShowTakesOverFromTheCurrentAlpha) {
    fade.PlayAnimShow(Action("shown"), true);
    engine->RunFrames(15);
    const float mid = group->alpha;
    fade.PlayAnimHide(Action("hidden"), true);
    engine->Tick();
    EXPECT_LT(group->alpha, mid);
    EXPECT_GT(group->alpha, 0.3f);
    EXPECT_TRUE(BlockUI::IsShown());
    engine->RunFrames(40);
    EXPECT_EQ(actions, std::vector<std::string>{"hidden free"});
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
}

// The fade covers 0.5 to 1 in 30 frames, so it stands at 0.75 after 15. The block goes down within
// the call even though canShowBlock is false.
TEST_F(TweenTransitionTest, DefaultLowersTheBlockWhateverAndFadesUpFromWhereItIs) {
    BlockUI::Show();
    group->SetAlpha(0.5f);
    fade.PlayAnimDefault(Action("rested"), false);
    EXPECT_FALSE(BlockUI::IsShown());
    engine->RunFrames(15);
    EXPECT_NEAR(group->alpha, 0.75f, 0.01f);
    engine->RunFrames(16);
    EXPECT_EQ(actions, std::vector<std::string>{"rested free"});
}

TEST_F(TweenTransitionTest, CustomNeverActs) {
    fade.PlayAnimCustom(Action("custom"), true);
    engine->RunFrames(60);
    EXPECT_TRUE(actions.empty());
    EXPECT_FALSE(BlockUI::IsShown());
}

// The group goes at frame 10 of 30. The fade ends early without running its action, but the block
// it raised must still come down or input would stay shut off.
TEST_F(TweenTransitionTest, AGroupDestroyedMidFadeLowersTheBlockItRaised) {
    fade.PlayAnimHide(Action("hidden"), true);
    engine->RunFrames(10);
    engine->Destroy(group->GetGameObject());
    engine->RunFrames(5);
    EXPECT_FALSE(BlockUI::IsShown());
    EXPECT_TRUE(actions.empty());
}

TEST_F(TweenTransitionTest, WithoutAGroupItReportsAndActsAtOnce) {
    engine::LogCapture log;
    OpenOrHideByTween none;
    none.PlayAnimHide(Action("hidden"), true);
    // No frame has been run, so the action was called inside PlayAnimHide, with the block down.
    EXPECT_EQ(actions, std::vector<std::string>{"hidden free"});
    EXPECT_TRUE(log.Contains("no canvasHolder"));
}

} // namespace
