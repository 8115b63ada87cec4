// The battle tutorial over the real battle screen and real fighters: the press counter, the three phases with
// the saved step, the early close, the done popup and the starting-energy check.
#include <gtest/gtest.h>

#include "data/tables/GameLoadData.h"
#include "fight/states/StateID.h"
#include "screens/battle/BattleScreenTestEnv.h"
#include "screens/battle/InputUltimateAds.h"
#include "screens/tutorial/DoneTutorialBattlePopup.h"
#include "screens/tutorial/TutorialBattleCheck.h"
#include "screens/tutorial/TutorialBattleMenu.h"

using namespace battletest;

namespace {

class TutorialBattleTest : public BattleScreenTest {
protected:
    // Answers true for one id, the tutorial menu. The tests read fields of the real object and
    // Tutorial() casts to its real type, so that menu must be the genuine one.
    bool keepReal(const std::string& id) const override {
        return id == GlobalInfo::UITutorialBattleMenu;
    }
    // Null when the menu is not shown, and also when the object shown under that id has another
    // type. The tests read null as "the lesson has closed", so they ask again each frame instead
    // of looking into the pointer they got at the start.
    TutorialBattleMenu* Tutorial() const {
        return dynamic_cast<TutorialBattleMenu*>(KFramework::CanvasManager::IsSpecificUIShown(GlobalInfo::UITutorialBattleMenu));
    }
    // A tutorial fight at this step, played to the lesson overlay.
    TutorialBattleMenu* OpenTutorial(int step, int progress, const std::string& hero = "Corvin") {
        // Both saved values go in before Open, because the saved step decides which phase the
        // fight starts with: step 0 begins at lesson 0, step 1 at lesson 2 and step 2 at lesson 3.
        record->SetStepTutorialBattle(step);
        record->SetStoryModeProgress(progress);
        if (!Open(hero, "Talvok")) return nullptr;
        // From step 1 on, the fight first hands a callback to the probe and the overlay comes only
        // after it has run, so it is run by hand here. At step 0 there is no such callback to wait
        // for. A null return means a wait ran out, so callers assert on it before use.
        if (step > 0) {
            if (!Until([] { return !CallbackProbe::actions.empty(); }, 60)) return nullptr;
            RunProbeCallback();
        }
        if (!Until([this] { return Tutorial() != nullptr; }, 400)) return nullptr;
        return Tutorial();
    }
    // One press of a button by its key: held for `frames`, then let go.
    void PressFor(const std::string& name, int frames) {
        Script().Press(name);
        Frames(frames);
        Script().Release(name);
        // Two frames with the key up separate this press from the next one; back-to-back calls
        // then count as separate presses.
        Frames(2);
    }
};

TEST_F(TutorialBattleTest, AHeldButtonCountsOncePressesOnLockedButtonsNotAtAll) {
    TutorialBattleMenu* t = OpenTutorial(0, 0);
    ASSERT_NE(t, nullptr);
    Frames(2);
    ASSERT_EQ(t->mStep, 0);
    EXPECT_EQ(t->touchButtonRigs[0]->buttonName, "ATK");
    EXPECT_FALSE(t->touchButtonRigs[0]->IsLocked());
    EXPECT_TRUE(t->touchButtonRigs[1]->IsLocked()) << "only the lesson's button is free";
    EXPECT_TRUE(screen->touchDynamicJoyRigs->IsLocked());
    // Thirty frames at 60 a second. The counter must go up by one for the press, not by one for
    // each frame the key is down.
    PressFor("ATK", 30); // held for half a second
    EXPECT_EQ(t->mCounterInput, 1);
    PressFor("BLOCK", 3); // locked
    PressFor("ULTIMATE", 3);
    EXPECT_EQ(t->mCounterInput, 1);
    // One frame is enough for a press to count, and the locked presses before it have left the
    // counter working.
    PressFor("ATK", 1);
    EXPECT_EQ(t->mCounterInput, 2);
}

TEST_F(TutorialBattleTest, PhaseATeachesAttackThenTheUltimateAndSavesStepOne) {
    // Read before the tutorial opens, since opening switches the record to TRAINING and the old
    // mode must be there to compare with at the end.
    const GameMode mode = record->CurrentGameMode();
    TutorialBattleMenu* t = OpenTutorial(0, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(record->CurrentGameMode(), GameMode::TRAINING);
    for (int i = 0; i < 3; ++i) PressFor("ATK", 3);
    ASSERT_TRUE(Until([t] { return t->mStep == 1; }, 120));
    // The tracking step and the saved battle step are separate values: tracking is already at 5 in
    // the middle of the phase, while the saved step becomes 1 only when the phase has ended.
    EXPECT_EQ(record->stepTutorialTrackStep(), 5);
    EXPECT_EQ(t->touchButtonRigs[1]->buttonName, "ULTIMATE");
    // A precondition of the press below. Without enough energy the ultimate could not start, and
    // the test would fail much later on a wait that says nothing about the cause.
    ASSERT_GE(player->MP(), static_cast<float>(player->powerInfo->UltimateMoveCost)) << "50 energy covers the ultimate";
    // The fighter must be free to start it: wait for idle.
    ASSERT_TRUE(Until([this] { return player->stateID() == StateID::IdleStateID; }, 300));
    PressFor("ULTIMATE", 2);
    // The limit is 1200 frames, or 20 seconds, because the overlay stays until the ultimate has
    // played out and not just until the button is pressed.
    ASSERT_TRUE(Until([this] { return Tutorial() == nullptr; }, 60 * 20)) << "the phase ends after the ultimate";
    EXPECT_EQ(record->stepTutorialBattle(), 1);
    EXPECT_EQ(record->CurrentGameMode(), mode) << "the mode before the lessons";
    EXPECT_EQ(player->HP(), player->maxHP);
    EXPECT_FALSE(screen->buttonPause->GetGameObject()->ActiveSelf()) << "the first fight goes on without pause";
    // Locks set for the lesson sit on the battle screen's own buttons, so one left behind would
    // keep a control dead for the rest of the fight.
    for (const auto& button : screen->touchButtonRigs) EXPECT_FALSE(button->IsLocked()) << button->buttonName;
    EXPECT_FALSE(screen->touchDynamicJoyRigs->IsLocked()) << "the stick is free again";
}

TEST_F(TutorialBattleTest, PhaseBTeachesTheUltimateByAdWithoutAnAdThenRestartsTheFightAfterTheDonePopup) {
    TutorialBattleMenu* t = OpenTutorial(1, 1);
    ASSERT_NE(t, nullptr);
    Frames(2);
    // Lessons are numbered across the phases: the first phase has 0 and 1, this one has 2 and the
    // last one 3. That is why a saved step of 1 starts here at 2.
    ASSERT_EQ(t->mStep, 2);
    EXPECT_TRUE(GlobalInfo::canForceAdsState) << "the lesson's ultimate needs no ad";
    EXPECT_EQ(t->touchButtonRigs[2]->buttonName, "ULTIMATE_ADS");
    // The screen holds the button through a more general type; the cast is needed to reach imgAds,
    // which is checked after the lesson.
    auto* adsButton = dynamic_cast<InputUltimateAds*>(screen->inputButtonRigUltimateAds.Get());
    ASSERT_NE(adsButton, nullptr);
    ASSERT_TRUE(Until([this] { return player->stateID() == StateID::IdleStateID; }, 300));
    PressFor("ULTIMATE_ADS", 2);
    ASSERT_TRUE(Until([this] { return player->stateID() == StateID::UltimateAdsCutSceneTimeLineStateID; }, 120))
        << "state " << static_cast<int>(player->stateID());
    // Half a second later the fighter must still be in the same state, which rules out a cinematic
    // that is entered and left within a few frames.
    Frames(30);
    EXPECT_EQ(player->stateID(), StateID::UltimateAdsCutSceneTimeLineStateID) << "the cinematic lasts its timeline";
    EXPECT_NE(Tutorial(), nullptr) << "the lesson waits for the cinematic to end";
    // The popup is the sign that the phase is over. The saved step, the tracking step and the ad
    // flag are read only after it, as they change when the cinematic has ended.
    ASSERT_TRUE(Until([this] { return Pushes(GlobalInfo::UIDoneTutorialBattlePopup) == 1; }, 60 * 20));
    EXPECT_NE(player->stateID(), StateID::UltimateAdsCutSceneTimeLineStateID);
    EXPECT_EQ(record->stepTutorialBattle(), 2);
    EXPECT_EQ(record->stepTutorialTrackStep(), 7);
    // The flag is static and would outlive this lesson. If it stayed set, later uses of the ad
    // ultimate would still count as needing no ad.
    EXPECT_FALSE(GlobalInfo::canForceAdsState);
    EXPECT_TRUE(adsButton->imgAds->ActiveSelf()) << "its ad icon is back";
    // The done popup continues by itself: the fight starts again with FIGHT and free controls.
    ASSERT_TRUE(Until([this] { return screen->FIGHT_Anim->ActiveSelf(); }, 5 * 60));
    EXPECT_EQ(Tutorial(), nullptr);
    // The locks are read once the restarted fight is live, not during the FIGHT animation, so the
    // result is the state the player really gets.
    ASSERT_TRUE(UntilLive());
    for (const auto& button : screen->touchButtonRigs) EXPECT_FALSE(button->IsLocked()) << button->buttonName;
    EXPECT_FALSE(screen->touchDynamicJoyRigs->IsLocked());
}

TEST_F(TutorialBattleTest, PhaseCChecksItsCountEveryThreeSecondsAndBringsPauseBack) {
    TutorialBattleMenu* t = OpenTutorial(2, 11);
    ASSERT_NE(t, nullptr);
    // Lesson 3's panel comes 3 s after the enemy is first sent in.
    const bool shown = Until([t] { return t->mStep == 3 && t->stepTutorialBattle[3]->canvasHolder->alpha > 0.0f; }, 4 * 60);
    ASSERT_TRUE(shown) << "step " << t->mStep << " touch " << t->mCanTouch << " scale " << engine::Time::TimeScale()
                       << " mode " << static_cast<int>(record->CurrentGameMode()) << " saved " << record->stepTutorialBattle();
    EXPECT_EQ(t->touchButtonRigs[3]->buttonName, "BLOCK");
    // Three presses meet the count at once, yet the overlay must still be up right after them,
    // because nothing looks at the counter between two checks.
    for (int i = 0; i < 3; ++i) PressFor("BLOCK", 3);
    EXPECT_GE(t->mCounterInput, 3);
    EXPECT_NE(Tutorial(), nullptr) << "the count is only looked at every 3 s";
    // With a check every 180 frames, 240 frames are sure to contain one, whatever point of the
    // interval the presses ended at.
    const bool closed = Until([this] { return Tutorial() == nullptr; }, 4 * 60);
    ASSERT_TRUE(closed) << "count " << t->mCounterInput << "/" << t->RequiredCount() << " step " << t->mStep
                        << " saved " << record->stepTutorialBattle() << " done " << t->isDoneTutorialBattle;
    EXPECT_EQ(record->stepTutorialBattle(), 3);
    EXPECT_TRUE(screen->buttonPause->GetGameObject()->ActiveSelf());
}

TEST_F(TutorialBattleTest, AKnockOutBeforeThePhaseEndsClosesItKeepingTheStepAndRestoringTheMode) {
    const GameMode mode = record->CurrentGameMode();
    TutorialBattleMenu* t = OpenTutorial(0, 0);
    ASSERT_NE(t, nullptr);
    Frames(2);
    ASSERT_EQ(record->CurrentGameMode(), GameMode::TRAINING);
    // Set by hand, since this phase is not the one that teaches the ad ultimate. The false
    // expected below then proves that the early close clears the flag.
    GlobalInfo::canForceAdsState = true;
    Kill(player); // the first fight has no training protection against death
    ASSERT_TRUE(Until([this] { return Tutorial() == nullptr; }, 120));
    EXPECT_EQ(record->stepTutorialBattle(), 0) << "the phase runs again next time";
    EXPECT_EQ(record->CurrentGameMode(), mode);
    EXPECT_FALSE(GlobalInfo::canForceAdsState);
    for (const auto& button : screen->touchButtonRigs) EXPECT_FALSE(button->IsLocked()) << button->buttonName;
    // The lesson closes first and the normal defeat flow follows, so the lose popup must still
    // come, and come once.
    ASSERT_TRUE(Until([this] { return Pushes(GlobalInfo::UILosePopup) == 1; }, 300));
}

// ---- the done popup ----

class DoneTutorialPopupTest : public BattleScreenTest {};

// At 60 frames a second, 1.5 seconds are 90 frames. The checks sit on both sides of that: after 85
// frames nothing has run, after 95 the popup is closing.
TEST_F(DoneTutorialPopupTest, ItContinuesByItselfAfterOneAndAHalfSecondsAndOnlyOnce) {
    int runs = 0;
    KFramework::UIAction next = [&runs] { ++runs; };
    auto* popup = dynamic_cast<DoneTutorialBattlePopup*>(
        KFramework::CanvasManager::Push(GlobalInfo::UIDoneTutorialBattlePopup, KFramework::InitParams{next}));
    ASSERT_NE(popup, nullptr);
    Frames(85);
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(popup->mIsPop);
    Frames(10);
    EXPECT_TRUE(popup->mIsPop);
    // The timer has already set mIsPop at this point, so the press must not run the action a
    // second time. The count is read 30 frames later to catch a late run as well.
    popup->buttonContinue->Press(); // a tap while it closes
    Frames(30);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(KFramework::CanvasManager::IsSpecificUIShown(GlobalInfo::UIDoneTutorialBattlePopup), nullptr);
}

TEST_F(DoneTutorialPopupTest, ItsButtonClosesItFirstAndTheTimerAddsNothing) {
    int runs = 0;
    KFramework::UIAction next = [&runs] { ++runs; };
    auto* popup = dynamic_cast<DoneTutorialBattlePopup*>(
        KFramework::CanvasManager::Push(GlobalInfo::UIDoneTutorialBattlePopup, KFramework::InitParams{next}));
    ASSERT_NE(popup, nullptr);
    // The press comes at frame 20, long before the timer's frame 90. The 120 frames after it pass
    // that point, so a timer that was still running would show up as a second run.
    Frames(20);
    popup->buttonContinue->Press();
    Frames(120);
    EXPECT_EQ(runs, 1);
}

// ---- the starting energy ----

class TutorialEnergyCheckTest : public BattleScreenTest {};

TEST_F(TutorialEnergyCheckTest, ATutorialHeroWhoseUltimateCostsMoreThanFiftyIsNamedWithFileAndPath) {
    std::vector<std::string> errors;
    // The first pass runs over the unchanged game data and must report nothing. The message with
    // errors.front() is evaluated only on failure, when the list has an entry, so an empty list is
    // no problem.
    TutorialBattleCheck::CheckStartingEnergy(errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    const std::vector<std::string> heroes = TutorialBattleCheck::TutorialHeroes();
    ASSERT_FALSE(heroes.empty());
    // The change is made on a copy, and the map entry is then pointed at it; the original record
    // object is not altered. A cost of 60 is above the 50 a tutorial fight starts with.
    auto changed = std::make_shared<CharacterPower>(GameLoadData::Power(heroes[0]));
    changed->UltimateMoveCost = 60;
    GameLoadData::allCharacterPower[heroes[0]] = changed;
    TutorialBattleCheck::CheckStartingEnergy(errors);
    // The check appends to the list it is given. The first pass left it empty, so exactly one
    // entry means that only the changed hero was reported.
    ASSERT_EQ(errors.size(), 1u);
    // rfind with start position 0 can match only at the beginning, so this is a prefix test: the
    // file, the path and both numbers are fixed, and whatever follows the 50 is free.
    EXPECT_EQ(errors[0].rfind("assets/CharacterPower/" + heroes[0] + ".json: $.UltimateMoveCost: 60 is more than the 50", 0), 0u)
        << errors[0];
}

} // namespace
