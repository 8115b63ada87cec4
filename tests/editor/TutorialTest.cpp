// The hero-editor tutorial: which lesson the driver runs on arrival, the lessons' ends and skips, and the
// overlay's tap check.
#include <gtest/gtest.h>

#include <string>

#include "HubTestEnv.h"
#include "editor/TutorialEditHeroMenu.h"
#include "engine/ui/EventSystem.h"
#include "support/CaseNames.h"

using namespace hubtest;

namespace {

using kftest::operator<<;

// Adds a record of the return chains to the hub fixture. Each entry stands for one raised event
// and tells whether a callback came with it, which is how the tests tell the two kinds of chain
// apart.
class TutorialTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        chains = std::make_shared<std::vector<bool>>();
        // The handler shares ownership of the list and does not run the callback. A chain
        // therefore stops here, and whatever the callback would have started does not disturb the
        // checks.
        GameData::EventCheckStepShowPopup.Add([c = chains](bool, std::function<void()> callback) { c->push_back(callback != nullptr); });
    }
    // A played record at a step and progress, the hub opened again, past its reveal.
    void At(int step, int progress) {
        // Played takes the progress first and the step second, the reverse of this helper's own
        // order.
        Played(progress, step);
        ClaimToday();
        Reopen();
        engine->RunUntil([&] { return !hub->initUpdatePart && hub->_isDoneAnimMergePart; }, 240);
        // Opening the hub can raise chains of its own, so the list is emptied last and holds just
        // what the lesson raises.
        chains->clear();
    }
    TutorialEditHeroMenu* Overlay() const {
        return dynamic_cast<TutorialEditHeroMenu*>(KFramework::CanvasManager::IsSpecificUIShown(TutorialEditHeroMenu::Identifier));
    }
    // Runs until the overlay's item is up and takes taps.
    void UntilItemShown() {
        engine->RunUntil([&] { return Overlay() && Overlay()->canTouchScreen; }, 120);
    }
    void TapAway() {
        // The click goes through the event system, as a real tap does, at a corner point away from
        // the item. The two frames give the overlay time to react.
        engine::ui::EventSystem::Current().Click({5.0f, 5.0f});
        engine->RunFrames(2);
    }
    std::shared_ptr<std::vector<bool>> chains;
};

struct DriverCase {
    const char* name;
    int step;
    int progress;
    int overlayItem;   // -1: no overlay
    int chainCalls;    // return chains raised by the driver
    bool chainWithCallback;
};

class DriverTest : public TutorialTest, public ::testing::WithParamInterface<DriverCase> {};

TEST_P(DriverTest, RunsTheLessonThatIsDueOrTheReturnChain) {
    const DriverCase& c = GetParam();
    At(c.step, c.progress);
    // The lesson parts must be ones the skip rules let through: a wearable unlocked part of each type.
    GlobalInfo::CheckTutorialEditHero();
    engine->RunFrames(2);
    // This must be an assertion that stops the test, since front() on an empty list is undefined.
    ASSERT_EQ(static_cast<int>(chains->size()), c.chainCalls);
    if (c.chainCalls > 0) {
        EXPECT_EQ(chains->front(), c.chainWithCallback);
    }
    if (c.overlayItem < 0) {
        EXPECT_EQ(Overlay(), nullptr);
    } else {
        ASSERT_NE(Overlay(), nullptr);
        EXPECT_EQ(Overlay()->indexStep, c.overlayItem);
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, DriverTest,
                         ::testing::Values(DriverCase{"Done", 7, 5, -1, 1, false},
                                           DriverCase{"FightPointer", 1, 1, 1, 0, false},
                                           DriverCase{"BodyAfterTheChain", 2, 3, -1, 1, true},
                                           DriverCase{"BodyNotYetDue", 2, 4, -1, 1, false},
                                           DriverCase{"PartType", 3, 6, 3, 0, false},
                                           DriverCase{"HeadHasNoDriverBranch", 4, 7, -1, 1, false}),
                         kftest::CaseName());

TEST_F(TutorialTest, APartTypeLessonEndedByATapAwayCountsTheHeadLessonAsSkipped) {
    At(3, 6);
    GlobalInfo::CheckTutorialEditHero();
    UntilItemShown();
    ASSERT_NE(Overlay(), nullptr);
    TapAway();
    // Ending the part-type lesson moves step 3 to 4, and the head lesson at 4 counts as skipped,
    // so the step reads 5.
    EXPECT_EQ(data->stepTutorialEditHero(), 5) << "the hand lesson stays due";
    ASSERT_EQ(chains->size(), 1u);
    engine->RunFrames(30);
    EXPECT_EQ(Overlay(), nullptr);
}

TEST_F(TutorialTest, TheNextButtonEndsThePartTypeLessonOnceWithTheStripOnHead) {
    At(3, 6);
    // The strip is put on Body first, because the next button moves on from the current type and
    // the test expects to arrive at Head.
    hub->indexButtonFilter = static_cast<int>(ePartType::Body);
    hub->UpdateFilter(ePartType::Body, true);
    GlobalInfo::CheckTutorialEditHero();
    UntilItemShown();
    const int trackBefore = data->stepTutorialTrackStep();
    auto* next = hub->buttonNext->GetComponent<engine::ui::Button>();
    ASSERT_NE(next, nullptr);
    next->onClick.Invoke();
    engine->RunFrames(2);
    EXPECT_EQ(hub->currentFilterType, ePartType::Head);
    EXPECT_GE(data->stepTutorialEditHero(), 4);
    // The part-type lesson's end ran once (one track step), whatever the head lesson does next.
    EXPECT_LE(data->stepTutorialTrackStep() - trackBefore, 2);
}

TEST_F(TutorialTest, AHandLessonSkippedForTheTutorialHandStartsTheReturnChain) {
    At(5, 9);
    // Wearing the tutorial hand is what makes the lesson pointless and skips it. The step still
    // moves from 5 to 6, so the lesson does not come up again.
    data->CurrentCharacter()->SetPartId(ePartType::R_Hand, GlobalInfo::charTutorial[1]);
    GlobalInfo::CheckTutorialEditHero();
    engine->RunFrames(2);
    EXPECT_EQ(data->stepTutorialEditHero(), 6);
    EXPECT_EQ(chains->size(), 1u);
}

TEST_F(TutorialTest, AHandLessonEndsAtATapAndStartsOneReturnChain) {
    At(5, 9);
    // The opposite of the skip above: a default hand is worn and unlocked, and the story list is
    // emptied, so that no skip rule applies and the overlay comes up.
    const int hand = GlobalInfo::charDefault[2];
    data->CurrentCharacter()->SetPartId(ePartType::R_Hand, hand);
    data->GetPartUnlockSave(hand)->unlocked = true;
    data->listPartStoryInfo().clear();
    GlobalInfo::CheckTutorialEditHero();
    UntilItemShown();
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(data->stepTutorialEditHero(), 5);
    TapAway();
    EXPECT_EQ(data->stepTutorialEditHero(), 6);
    EXPECT_EQ(chains->size(), 1u);
    // The overlay may still be closing at this point. The second tap must not move the step to 7
    // and pass over the foot lesson.
    TapAway();
    EXPECT_EQ(data->stepTutorialEditHero(), 6) << "a second tap ends nothing";
}

TEST_F(TutorialTest, ASkippedFootLessonEndsTheTutorial) {
    At(6, 12);
    // The foot lesson is the last one, so skipping it takes step 6 to 7, the value that counts as
    // done, and still raises the one return chain.
    data->CurrentCharacter()->SetPartId(ePartType::R_Foot, GlobalInfo::charTutorial[2]);
    GlobalInfo::CheckTutorialEditHero();
    engine->RunFrames(2);
    EXPECT_EQ(data->stepTutorialEditHero(), 7);
    EXPECT_TRUE(data->isDoneTutorialEditHero());
    EXPECT_EQ(chains->size(), 1u);
}

} // namespace
