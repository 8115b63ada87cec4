// The battle screen over two real fighters: the tutorial rule, the start sequence and its double damage, the
// knock-out, the timer and the pause requests.
#include <gtest/gtest.h>

#include <tuple>

#include "data/tables/ConfigBigBossInfo.h"
#include "data/tables/ConfigShowNpcOnMatch.h"
#include "engine/core/Engine.h"
#include "services/GameAds.h"
#include "services/remote/GameRemoteConfig.h"
#include "skills/BaseCutSceneBoss.h"
#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "fight/states/CharacterUltimateState.h"
#include "framework/ui/popups/HelpPopup.h"
#include "screens/battle/PausePopup.h"
#include "fight/states/StateID.h"
#include "screens/battle/BattleScreenTestEnv.h"

using namespace battletest;

namespace {

// Follows a battle through its life: whether it is a tutorial, the warning, banner ad or intro
// that opens it, the release of the fighters, double damage, pause requests, the knock-out and a
// restart after it. Most tests open the screen, step an exact number of frames at 60 to the
// second, and check both sides of a moment, just before and just after. Popups are mostly judged
// by how often they were pushed, and the booster popup's callback is run by the test to let the
// fight go on. Many switches are globals or statics, so what the opening reads is set before Open,
// and the suites that set a level or boss clear it afterwards.
TEST(BattleTutorialRule, ATutorialFightFollowsTheSavedStepTheStoryProgressAndTheKindOfFight) {
    // step, progress, big boss, tutorial fight
    const std::tuple<int, int, bool, bool> cases[] = {
        {0, 0, false, true},  {0, 7, true, true},    {1, 0, false, false}, {1, 1, false, true},
        {1, 3, true, true},   {2, 11, false, true},  {2, 11, true, false}, {2, 10, false, false},
        {3, 11, false, false}, {3, 0, false, false},
    };
    // The cases sit on both sides of each border. At step 1, progress 0 is no tutorial and 1 is;
    // at step 2, progress 10 is none and 11 is one, though not against a big boss. Step 0 is a
    // tutorial in both its cases and step 3 in neither.
    for (const auto& [step, progress, boss, expected] : cases)
        EXPECT_EQ(BattleMenu::IsTutorialFight(step, progress, boss), expected)
            << "step " << step << " progress " << progress << (boss ? " big boss" : "");
}

// Adds nothing to the shared fixture; it gives this suite its own name.
class BattleMenuTest : public BattleScreenTest {};

TEST_F(BattleMenuTest, FightShowsHalfASecondAfterTheBoostersAndReleasesBothFightersWhenItsAnimationEnds) {
    OrdinaryRun();
    ASSERT_NE(Open(), nullptr);
    // 14 frames are 0.233 s, one frame short of 0.25 s.
    Frames(14);
    EXPECT_TRUE(CallbackProbe::actions.empty()) << "the booster popup opens 0.25 s into the fight";
    ASSERT_TRUE(Until([] { return !CallbackProbe::actions.empty(); }, 10));
    EXPECT_EQ(Pushes(GlobalInfo::UIBoosterPopup), 1);
    // Plays the part of closing the booster popup, and the wait for FIGHT starts from here. The
    // fighters must stay frozen through it.
    RunProbeCallback();
    EXPECT_TRUE(player->isPause() && enemy->isPause());
    // 29 frames are 0.483 s; the single frame after them makes 30, exactly 0.5 s.
    Frames(29);
    EXPECT_FALSE(screen->FIGHT_Anim->ActiveSelf()) << "FIGHT waits 0.5 s";
    Frames(1);
    EXPECT_TRUE(screen->FIGHT_Anim->ActiveSelf());
    EXPECT_TRUE(player->isPause()) << "frozen while FIGHT plays";
    // The clock must not run while FIGHT plays, or the animation would count as fight time.
    EXPECT_FALSE(BattleMenu::canCounterTimeBattle);
    ASSERT_TRUE(UntilLive());
    EXPECT_FALSE(screen->FIGHT_Anim->ActiveSelf());
    EXPECT_FALSE(enemy->isPause());
    EXPECT_TRUE(screen->buttonPause->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(screen->IsLive());
}

// The alpha an object is drawn with through the canvas groups above it.
float SeenAlpha(engine::GameObject* object) {
    // Starts with the object's own group and multiplies up to the root: 0.5 inside a parent at 0.4
    // is seen at 0.2. A group at 0 anywhere above hides the object, which its own alpha would not
    // show.
    float seen = 1.0f;
    for (engine::GameObject* o = object; o != nullptr; o = o->Parent())
        if (auto* group = o->GetComponent<engine::ui::CanvasGroup>()) seen *= group->alpha;
    return seen;
}

struct WarningCase {
    const char* name;
    eBossType type;
    // Points at the screen's own state name, which is read when the test runs and not when the
    // case is built.
    const std::string* state;
    bool levelBoss; // the boss level's title shows with the warning
};

class BattleMenuWarningTest : public BattleScreenTest, public ::testing::WithParamInterface<WarningCase> {
protected:
    void TearDown() override {
        // The level is global; left in place, it would give the next test's opening a warning of
        // its own.
        GlobalInfo::currentConfigShowNpc.reset();
        BattleScreenTest::TearDown();
    }
};

TEST_P(BattleMenuWarningTest, ShowsItsBannerForItsTimeAndOnlyThenStartsTheFight) {
    const WarningCase& c = GetParam();
    OrdinaryRun();
    // Only the boss type is filled in. The level must be in place before Open, because the banner
    // is already expected when Open returns.
    auto level = std::make_shared<ConfigShowNpcOnMatchRecord>();
    level->bossType = c.type;
    GlobalInfo::currentConfigShowNpc = level;
    ASSERT_NE(Open(), nullptr);
    engine::GameObject* banner = screen->areaBossUI.Get();
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->ActiveSelf());
    auto* animator = banner->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->CurrentStateName(), *c.state);
    // The banner is up by now, so the time measured from here is the time it is shown.
    const double start = engine::Time::GetTime();
    // The state's tracks slide the warning in and show the title only for a boss level.
    engine::GameObject* warning = screen->imgTextWarning->GetGameObject();
    engine::GameObject* title = screen->imgTextLevelBoss->GetGameObject();
    // After one frame the warning is still far off to the left. 18 frames later, about 0.32 s in,
    // it must have arrived at the centre position.
    Frames(1);
    auto* warningRect = warning->GetComponent<engine::ui::RectTransform>();
    EXPECT_LT(warningRect->anchoredPosition.x, -1000.0f);
    Frames(18);
    EXPECT_TRUE(warning->ActiveSelf());
    EXPECT_EQ(title->ActiveSelf(), c.levelBoss);
    EXPECT_NEAR(warningRect->anchoredPosition.x, 0.0f, 1e-3f);
    EXPECT_GT(SeenAlpha(warning), 0.3f) << "the HUD is faded out while the warning plays: it is not under it";
    ASSERT_TRUE(Until([banner] { return !banner->ActiveSelf(); }, 300));
    const double shown = engine::Time::GetTime() - start;
    // The banner must last at least its full time and less than one frame more; 1e-6 absorbs the
    // rounding of added frame times.
    EXPECT_GE(shown, BattleMenu::WarningSeconds - 1e-6);
    EXPECT_LT(shown, BattleMenu::WarningSeconds + engine::Time::DeltaTime() + 1e-6);
    EXPECT_EQ(Pushes(GlobalInfo::UIBoosterPopup), 0) << "the fight starts after the banner";
    // On failure the message lists every screen pushed so far, to show what opened in place of the
    // popup.
    ASSERT_TRUE(Until([] { return !CallbackProbe::actions.empty(); }, 30)) << [this] { std::string p; for (auto& s : pushed) p += s + " "; return p; }();
    EXPECT_EQ(Pushes(GlobalInfo::UIBoosterPopup), 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, BattleMenuWarningTest,
                         ::testing::Values(WarningCase{"Warning", eBossType::Warning, &BattleMenu::AnimWarning, false},
                                           WarningCase{"Boss", eBossType::Boss, &BattleMenu::AnimBossWarning, true}),
                         [](const ::testing::TestParamInfo<WarningCase>& info) { return std::string(info.param.name); });

// The banner ad asked for by the battle's opening: hidden on a new player's first match, shown from the
// second on while the remote flag is on.
class BannerProbeAds : public GameAds {
public:
    std::vector<bool> calls; // true: shown, false: hidden
    // Just notes the call, in order, so the last entry tells whether the banner ended up shown or
    // hidden.
    void ShowBanner() override { calls.push_back(true); }
    void HideBanner() override { calls.push_back(false); }
};

// The match count is the one before the opening, which adds one itself: 0 stands for a first match
// and 1 for a second.
struct BannerCase {
    const char* name;
    int matchesBefore;
    bool remoteFlag;
    bool shown;
};

class BattleMenuBannerTest : public BattleScreenTest, public ::testing::WithParamInterface<BannerCase> {
protected:
    // The fight stage counts a first match for a fresh record: the count is set just before the push.
    void BeforePush() override { record->Data().MatchCount = GetParam().matchesBefore; }
};

TEST_P(BattleMenuBannerTest, ShowsFromTheSecondMatchWhileTheRemoteFlagIsOn) {
    const BannerCase& c = GetParam();
    auto* remote = engine::GameObject::Create("Remote")->AddComponent<GameRemoteConfig>();
    remote->canShowBannerInBattle = c.remoteFlag;
    auto* ads = engine::GameObject::Create("Ads")->AddComponent<BannerProbeAds>();
    ads->AutoInit = false;
    // Step 3 lies past the tutorial steps, so an ordinary fight opens.
    record->SetStepTutorialBattle(3);
    record->SetStoryModeProgress(5);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(record->GetMatchCount(), c.matchesBefore + 1) << "the opening counts the match";
    ASSERT_FALSE(ads->calls.empty());
    // The last call decides. Earlier calls are allowed, since a later one replaces their effect.
    EXPECT_EQ(ads->calls.back(), c.shown);
}

// The first case shows that the flag alone is not enough, the last that a second match alone is
// not enough.
INSTANTIATE_TEST_SUITE_P(Matches, BattleMenuBannerTest,
                         ::testing::Values(BannerCase{"FirstMatch", 0, true, false}, BannerCase{"SecondMatch", 1, true, true},
                                           BannerCase{"SecondMatchFlagOff", 1, false, false}),
                         [](const ::testing::TestParamInfo<BannerCase>& info) { return std::string(info.param.name); });

// A big-boss fight opens with the boss's intro cinematic: in full the first time, from 5.766667 s after that;
// the booster popup comes 0.25 s after the intro's end.
class BattleMenuIntroTest : public BattleScreenTest, public ::testing::WithParamInterface<bool> {
protected:
    void TearDown() override {
        // Both boss globals are cleared before the base cleans up, so the next test does not open
        // as a boss fight.
        GlobalInfo::canShowBigBoss = false;
        GlobalInfo::currentBigBoss.reset();
        BattleScreenTest::TearDown();
    }
};

TEST_P(BattleMenuIntroTest, PlaysTheIntroInFullOnceThenFromItsSkipPoint) {
    const bool full = GetParam();
    OrdinaryRun();
    // The parameter is the saved flag the opening reads: true plays the whole intro, false starts
    // it at the skip point.
    record->SetCanShowFullIntroBigBoss(full);
    GlobalInfo::canShowBigBoss = true;
    GlobalInfo::currentBigBoss = std::make_shared<ConfigBigBossInfoRecord>(ConfigDataManager::configBigBossInfo->records.at(0));
    // Taken before Open, so the time measured below includes the whole opening.
    const double start = engine::Time::GetTime();
    ASSERT_NE(Open(), nullptr);
    Frames(1);
    auto* intro = engine::Engine::I().FindObjectOfType<BaseCutSceneBoss>();
    ASSERT_NE(intro, nullptr) << "the intro is taken from the boss's pool";
    ASSERT_NE(intro->playableDirector.Get(), nullptr);
    const double length = intro->Duration();
    const double from = full ? 0.0 : BattleMenu::IntroSkipSeconds;
    // An intro no longer than the skip point would leave nothing to play, and the times below
    // would mean nothing.
    ASSERT_GT(length, BattleMenu::IntroSkipSeconds);
    // One frame has already run, hence a tolerance of one and a half frames.
    EXPECT_NEAR(intro->playableDirector->Time(), from, 1.5 / 60.0);
    EXPECT_TRUE(player->isPause() && enemy->isPause()) << "both fighters wait through the intro";
    ASSERT_TRUE(Until([] { return !CallbackProbe::actions.empty(); }, 12 * 60));
    const double opened = engine::Time::GetTime() - start;
    // For a 10 s intro the popup is due after 10.25 s in full, or after 10 - 5.766667 + 0.25 =
    // 4.483333 s from the skip point. The margin is two and a half frames.
    EXPECT_NEAR(opened, length - from + 0.25, 2.5 / 60.0);
    // Holds for both cases: the full run uses the flag up, and the short one began without it.
    EXPECT_FALSE(record->canShowFullIntroBigBoss()) << "the full intro is shown once";
    // The object still exists but is inactive, which is how the pool keeps it for later use.
    EXPECT_FALSE(intro->GetGameObject()->ActiveSelf()) << "back in its pool";
}

INSTANTIATE_TEST_SUITE_P(BigBoss, BattleMenuIntroTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Full" : "FromSkipPoint"; });

TEST_F(BattleMenuTest, DamageDoublesOnceThirtySecondsOfFightingAfterFightPlusAFrame) {
    int raised = 0;
    BattleMenu::EventUpdateX2Damge.Add([&] { ++raised; });
    ASSERT_NE(OpenLive(), nullptr);
    EXPECT_FALSE(GlobalInfo::canMultipDame);
    // 1800 frames are 30 s exactly, and the doubling must still be off; the one frame after them
    // turns it on.
    Frames(30 * 60);
    EXPECT_FALSE(GlobalInfo::canMultipDame) << "not before 30 s and one frame";
    Frames(1);
    EXPECT_TRUE(GlobalInfo::canMultipDame);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(screen->X2DamgeObj->ActiveSelf());
    // The effect shows in two places, on the screen itself and on the player's panel.
    EXPECT_TRUE(screen->areaInfoP1->effectX2Damage->ActiveSelf());
    // 40 s more would be enough for a second doubling if the count started over.
    Frames(60 * 40);
    EXPECT_EQ(raised, 1) << "once per fight";
}

TEST_F(BattleMenuTest, FrozenTimeDoesNotCountTowardsDoubleDamageAndTrainingNeverDoubles) {
    ASSERT_NE(OpenLive(), nullptr);
    Frames(10 * 60);
    // Sets the two things a pause changes, the time scale and the pause flag, by hand and without
    // opening the popup.
    engine::Time::SetTimeScale(0.0);
    BattleMenu::isPause = true;
    Frames(60 * 60); // a minute in the pause popup
    EXPECT_FALSE(GlobalInfo::canMultipDame);
    engine::Time::SetTimeScale(1.0);
    BattleMenu::isPause = false;
    // 10 s before the pause and 19 s after it make 29 s, so the doubling must still be off if the
    // frozen minute was left out.
    Frames(19 * 60);
    EXPECT_FALSE(GlobalInfo::canMultipDame);
    // 62 frames bring the total to 30 s and two frames, just past the border.
    Frames(62);
    EXPECT_TRUE(GlobalInfo::canMultipDame);
}

TEST_F(BattleMenuTest, ATrainingFightNeverDoublesItsDamage) {
    // Training is switched on in the record before the fight opens.
    record->SetEnableTrainingMode(true);
    ASSERT_NE(OpenLive(), nullptr);
    // 45 s is well past the 30 s at which an ordinary fight doubles.
    Frames(45 * 60);
    EXPECT_FALSE(GlobalInfo::canMultipDame);
}

TEST_F(BattleMenuTest, TheTimerCountsGameTimeWhileTheFightRunsAndShowsTwoDecimals) {
    ASSERT_NE(OpenLive(), nullptr);
    // The clock may already have moved since the fight went live, so the difference is measured.
    const float start = BattleMenu::counterTimeBattle;
    Frames(90);
    EXPECT_NEAR(BattleMenu::counterTimeBattle - start, 1.5f, 1e-3f);
    const std::string shown = screen->textCounterTimeBattle->text;
    EXPECT_EQ(shown.rfind("Time: ", 0), 0u);
    // Counts the characters after the point: "Time: 12.34" has 11 characters with the point at
    // index 8, and 11 - 8 - 1 = 2.
    EXPECT_EQ(shown.size() - shown.find('.') - 1, 2u) << shown;
    BattleMenu::canCounterTimeBattle = false;
    const float held = BattleMenu::counterTimeBattle;
    Frames(30);
    // Compared exactly, since a stopped clock must not add even a rounding error.
    EXPECT_EQ(BattleMenu::counterTimeBattle, held);
}

TEST_F(BattleMenuTest, BothFightersAtZeroInOneFrameGiveOneKnockOutWonByThePlayer) {
    ASSERT_NE(OpenLive(), nullptr);
    // No frame runs between the two kills, so the screen sees both fighters at zero together.
    Kill(player);
    Kill(enemy);
    ASSERT_TRUE(Until([this] { return Pushes(GlobalInfo::UIWinPopup) + Pushes(GlobalInfo::UILosePopup) > 0; }, 400));
    // Two more seconds give a second, wrong result screen time to appear before the pushes are
    // counted.
    Frames(120);
    EXPECT_EQ(Pushes(GlobalInfo::UIWinPopup), 1) << "the enemy is dead: the player wins";
    EXPECT_EQ(Pushes(GlobalInfo::UILosePopup), 0);
    EXPECT_FALSE(screen->IsLive());
    EXPECT_FALSE(BattleMenu::canCounterTimeBattle);
    // The player was killed too, yet has to end up in the idle state as the winner.
    EXPECT_EQ(player->stateID(), StateID::IdleStateID) << "the winner stands";
}

TEST_F(BattleMenuTest, TheKnockOutPlaysItsBannerThenOpensTheLoseScreenWhenThePlayerFalls) {
    ASSERT_NE(OpenLive(), nullptr);
    Kill(player);
    // Two frames are enough for the knock-out to start its banner and hide the pause button.
    Frames(2);
    EXPECT_TRUE(screen->KO_Anim->ActiveSelf());
    EXPECT_FALSE(screen->buttonPause->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Pushes(GlobalInfo::UILosePopup), 0) << "the result waits for the KO banner";
    Frames(45); // the HUD has faded out by now; the banner has not
    ASSERT_TRUE(screen->KO_Anim->ActiveSelf());
    // The alpha is taken through all the groups above, because a banner placed under the faded HUD
    // would be active and still unseen.
    EXPECT_GT(SeenAlpha(screen->imgKO->GetGameObject()), 0.3f);
    ASSERT_TRUE(Until([this] { return Pushes(GlobalInfo::UILosePopup) == 1; }, 200));
    EXPECT_FALSE(screen->KO_Anim->ActiveSelf());
    EXPECT_TRUE(player->isDead());
}

TEST_F(BattleMenuTest, AKnockOutDuringTheWinnersUltimateWaitsForItsEnd) {
    ASSERT_NE(OpenLive(), nullptr);
    ASSERT_TRUE(enemy->ultimateState);
    // endSkill is cleared before the change and again after it, so the ultimate counts as running
    // whatever entering the state did to the flag.
    enemy->ultimateState->endSkill = false; // the enemy's ultimate is running
    enemy->ChangeState(enemy->ultimateState.get(), true);
    enemy->ultimateState->endSkill = false;
    Kill(player);
    // Without an ultimate the banner is up after two frames, so a full second shows that it is
    // being held back.
    Frames(60);
    EXPECT_FALSE(screen->KO_Anim->ActiveSelf()) << "the KO waits for the ultimate";
    // Ends the ultimate by hand; the knock-out that was waiting must then go ahead without another
    // hit.
    enemy->ultimateState->endSkill = true;
    Frames(2);
    EXPECT_TRUE(screen->KO_Anim->ActiveSelf());
}

// The real pause popup over the fight: help goes to the help popup, whose back returns to the pause popup,
// the fighters frozen all along; resume lets them go again.
class BattleMenuPauseTest : public BattleScreenTest {
protected:
    // Asks the fixture to keep the real pause popup, whose buttons this suite presses.
    bool keepReal(const std::string& id) const override { return id == GlobalInfo::UIPausePopup; }
};

TEST_F(BattleMenuPauseTest, HelpLeadsToTheHelpPopupWhoseBackReturnsToThePausedFight) {
    ASSERT_NE(OpenLive(), nullptr);
    screen->OnPause();
    ASSERT_TRUE(Until([] { return KFramework::CanvasManager::IsSpecificUIShown(GlobalInfo::UIPausePopup) != nullptr; }, 60));
    auto* pause = dynamic_cast<PausePopup*>(KFramework::CanvasManager::IsSpecificUIShown(GlobalInfo::UIPausePopup));
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(pause->buttonHelp);
    pause->buttonHelp->Press();
    ASSERT_TRUE(Until([] { return KFramework::CanvasManager::IsSpecificUIShown(GlobalInfo::UIHelpPopup) != nullptr; }, 120));
    // The pause popup is gone while help is open, so the freeze must not depend on it being on
    // screen.
    EXPECT_EQ(KFramework::CanvasManager::IsSpecificUIShown(GlobalInfo::UIPausePopup), nullptr);
    EXPECT_TRUE(player->isPause() && enemy->isPause()) << "still frozen under the help popup";
    auto* help = dynamic_cast<KFramework::HelpPopup*>(KFramework::CanvasManager::IsSpecificUIShown(GlobalInfo::UIHelpPopup));
    ASSERT_NE(help, nullptr);
    help->OnBack();
    ASSERT_TRUE(Until([] { return KFramework::CanvasManager::IsSpecificUIShown(GlobalInfo::UIPausePopup) != nullptr; }, 120));
    // Going back pushes the pause popup a second time, so it is looked up again below and the
    // earlier pointer is not used.
    EXPECT_EQ(Pushes(GlobalInfo::UIPausePopup), 2);
    EXPECT_TRUE(player->isPause() && enemy->isPause());
    auto* again = dynamic_cast<PausePopup*>(KFramework::CanvasManager::IsSpecificUIShown(GlobalInfo::UIPausePopup));
    ASSERT_NE(again, nullptr);
    again->buttonResume->Press();
    // Resume must do both: let the player go and start the fight clock.
    ASSERT_TRUE(Until([this] { return !player->isPause() && BattleMenu::canCounterTimeBattle; }, 120));
}

TEST_F(BattleMenuTest, PauseOpensOncePerRequestAndNeverInsideAHitFreeze) {
    ASSERT_NE(OpenLive(), nullptr);
    engine::Time::SetTimeScale(0.0); // a hit freeze
    screen->OnPause();
    screen->OnPause(); // a double tap
    // The clock stops at the request itself, before the popup has opened.
    EXPECT_FALSE(BattleMenu::canCounterTimeBattle);
    Frames(20);
    // The request waits while the time scale is 0; opening now would mix the pause with the
    // freeze.
    EXPECT_EQ(Pushes(GlobalInfo::UIPausePopup), 0) << "not inside the freeze";
    engine::Time::SetTimeScale(1.0);
    Frames(3);
    // Both taps were made during the freeze and still give one popup once time runs again.
    EXPECT_EQ(Pushes(GlobalInfo::UIPausePopup), 1);
    screen->OnPause(); // the popup is up
    Frames(3);
    EXPECT_EQ(Pushes(GlobalInfo::UIPausePopup), 1);
}

TEST_F(BattleMenuTest, APauseAskedForJustBeforeTheKnockOutIsDropped) {
    ASSERT_NE(OpenLive(), nullptr);
    // Frozen time holds the pause request back, so the knock-out comes while it is still waiting.
    engine::Time::SetTimeScale(0.0);
    screen->OnPause();
    Kill(enemy);
    engine::Time::SetTimeScale(1.0);
    ASSERT_TRUE(Until([this] { return Pushes(GlobalInfo::UIWinPopup) == 1; }, 300));
    // Checked once the win screen is up, when a pause popup left waiting would have had time to
    // open.
    EXPECT_EQ(Pushes(GlobalInfo::UIPausePopup), 0);
}

TEST_F(BattleMenuTest, ThePauseKeyPressesThePauseButtonAndEscapeDoesNothing) {
    ASSERT_NE(OpenLive(), nullptr);
    PressKey(engine::ui::Key::Escape);
    Frames(5);
    // Escape must not open the pause, although it is a common key for it.
    EXPECT_EQ(Pushes(GlobalInfo::UIPausePopup), 0);
    // The pause control is tapped by its name and must open the popup just as the button does.
    Script().Tap("PAUSE");
    Frames(5);
    EXPECT_EQ(Pushes(GlobalInfo::UIPausePopup), 1);
}

TEST_F(BattleMenuTest, ATutorialFightLocksEveryControlAndOpensTheLessonsInsteadOfReleasingTheEnemy) {
    // Step 0 makes this a tutorial fight, and it has to be set before Open reads it.
    record->SetStepTutorialBattle(0);
    enemyThinks = true;
    ASSERT_NE(Open(), nullptr);
    // The locks are checked straight after opening, before a frame in which a press could get
    // through.
    for (const auto& button : screen->touchButtonRigs) EXPECT_TRUE(button->IsLocked()) << button->buttonName;
    EXPECT_TRUE(screen->touchDynamicJoyRigs->IsLocked());
    EXPECT_EQ(Pushes(GlobalInfo::UIBoosterPopup), 0) << "no boosters in the first fight";
    // The lessons are pushed in place of the usual release of the fighters.
    ASSERT_TRUE(Until([this] { return Pushes(GlobalInfo::UITutorialBattleMenu) == 1; }, 300));
    EXPECT_FALSE(screen->buttonPause->GetGameObject()->ActiveSelf());
    // 40 s is past the 30 s of an ordinary fight, so a timer started by mistake would have doubled
    // the damage by now.
    Frames(40 * 60);
    EXPECT_FALSE(GlobalInfo::canMultipDame) << "no double damage in the tutorial's run of the sequence";
}

TEST_F(BattleMenuTest, AStartRaisedAgainAfterTheKnockOutMakesTheFightLiveAndKeepsDoubleDamage) {
    ASSERT_NE(OpenLive(), nullptr);
    // 31 s take the fight past the doubling, so there is something for the restart to keep.
    Frames(31 * 60);
    ASSERT_TRUE(GlobalInfo::canMultipDame);
    Kill(player);
    ASSERT_TRUE(Until([this] { return Pushes(GlobalInfo::UILosePopup) == 1; }, 300));
    // The player stands up before the start is raised again; a dead fighter would leave the fight
    // already decided.
    player->OnReborn();
    screen->canPlayAnimFadeUI = true;
    BattleMenu::EventUpdateStartBattle.Invoke();
    ASSERT_TRUE(UntilLive());
    EXPECT_TRUE(screen->IsLive());
    // Checked as soon as the fight is live again, with no second 30 s wait: the doubling must come
    // through the restart.
    EXPECT_TRUE(GlobalInfo::canMultipDame);
    // The first knock-out already ended the fight once, so a win here shows that the restart made
    // the screen ready for another ending.
    Kill(enemy);
    ASSERT_TRUE(Until([this] { return Pushes(GlobalInfo::UIWinPopup) == 1; }, 300)) << "a second KO after a revive";
}

} // namespace
