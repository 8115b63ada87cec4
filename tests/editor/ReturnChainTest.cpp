/*
 * Drives the hub's chain of popups and checks what opens, in which order, and whether the callback
 * runs at the end. Fake screens stand in for the real popups, and each opening is noted in the
 * opened list, which the tests read. A test first sets the flags and counters in the game data,
 * the globals and the hub, reopens the hub, then calls StartChain. Closing the popup on screen
 * lets the chain take its next step, so the tests alternate between checking the list and closing.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "HubTestEnv.h"
#include "boot/GameManager.h"
#include "data/tables/ConfigDataManager.h"
#include "economy/DailyRewardManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "support/CaseNames.h"

using namespace hubtest;

namespace {

using kftest::operator<<;

class ReturnChainTest : public HubTest {
protected:
    // The base set-up comes first, because the fakes replace screens of a game that must already
    // be running.
    void SetUp() override {
        HubTest::SetUp();
        FakeChainScreens();
    }
    // Everything the chain can show is due: progress 14 (daily reward and tasks shown), a task to claim,
    // the rating, the pack, the difficulty and the big boss; the limited offer is flagged by hand.
    void EverythingDue() {
        Played(14);
        data->Data().counterShowRateGame = 1;
        data->Data().rateStatus = false;
        GlobalInfo::canShowInitDailyTask = true;
        GlobalInfo::needShowDifficultPopup = true;
        data->SetEnableEventBigBoss(true);
        data->SetCanShowFirstBoss(true);
        data->SetLevelCounterBigBoss(3);
        // Starts out false so that a later true can only have been written by the chain.
        data->SetCanFightBigBoss(false);
        Reopen();
        // From here on the values are written after Reopen, so the chain starts with exactly
        // these, whatever the opening decided for itself.
        GameManager::canShowRatePopup = true;
        GlobalInfo::canShowPopupIAP = true;
        hub->_canShowAdsPopup = false;
        data->Data().offerMainSave.index = 0;
        hub->_isShowOfferPopup = true;
    }
    // Closes the open popup of an identifier the way it would close.
    void Close(const std::string& identifier) {
        RecordingScreen* screen = Open(identifier);
        // A fatal assertion leaves only this helper, not the test that called it; the test carries
        // on with its next line.
        ASSERT_NE(screen, nullptr) << identifier << " is not open";
        screen->Close(identifier == GlobalInfo::UIOfferPopup ? 1 : 0);
        // The chain advances as frames run, so the next popup is in the list only after these.
        engine->RunFrames(2);
    }
};

TEST_F(ReturnChainTest, ShowsOnePopupAtATimeInItsOrderThenRunsTheCallback) {
    EverythingDue();
    bool called = false;
    StartChain([&] { called = true; });
    const std::vector<std::string> order = {GlobalInfo::UIDailyRewardPopup, GlobalInfo::UIDailyTaskPopup, GlobalInfo::UIOfferPopup,
                                            GlobalInfo::UIRatePopup,        GlobalInfo::UIIAPPackPopup,  GlobalInfo::UIDifficultPopup,
                                            GlobalInfo::UIBigBossPopup};
    // With i = 2 the list must hold three entries, the last being the offer. Checking the size
    // before the last entry catches two popups opening together, and the callback must still be
    // waiting before each close, the seventh included.
    for (size_t i = 0; i < order.size(); ++i) {
        ASSERT_EQ(opened->size(), i + 1) << "after " << (i ? order[i - 1] : "the start");
        EXPECT_EQ(opened->back(), order[i]);
        EXPECT_FALSE(called);
        Close(order[i]);
    }
    EXPECT_EQ(opened->size(), order.size());
    EXPECT_TRUE(called);
    EXPECT_FALSE(hub->cR_CheckShowStepPopup);
    // What the steps wrote on the way.
    EXPECT_FALSE(GlobalInfo::canShowInitDailyTask);
    EXPECT_FALSE(GameManager::canShowRatePopup);
    EXPECT_FALSE(GlobalInfo::canShowPopupIAP);
    EXPECT_EQ(hub->counterOpenIAPPopup, 0);
    EXPECT_TRUE(data->canFightBigBoss());
    EXPECT_TRUE(Shown(hub->holderGoToBigBoss));
}

TEST_F(ReturnChainTest, TheDailyPopupsComeOncePerHubObject) {
    EverythingDue();
    StartChain();
    Close(GlobalInfo::UIDailyRewardPopup);
    Close(GlobalInfo::UIDailyTaskPopup);
    // Emptied so that front() below is the first popup of the second chain.
    opened->clear();
    Reopen();
    // The first chain lowered this flag. Raising it again shows that the hub object itself
    // remembers the daily tasks popup, not that the flag was missing.
    GlobalInfo::canShowInitDailyTask = true;
    StartChain();
    ASSERT_FALSE(opened->empty());
    EXPECT_NE(opened->front(), GlobalInfo::UIDailyRewardPopup);
    EXPECT_NE(opened->front(), GlobalInfo::UIDailyTaskPopup);
}

TEST_F(ReturnChainTest, TheDailyTasksOpenForAFinishedTaskEvenWithoutTheFirstTimeFlag) {
    Played(14);
    // With today's reward claimed, the daily reward popup does not stand in front of the tasks.
    ClaimToday();
    Reopen();
    DailyRewardManager* daily = DailyRewardManager::I();
    const int target = ConfigDataManager::configDailyTask->records[1].targetPointReward;
    // One call adds one step, so the task ends exactly on its target.
    for (int i = 0; i < target; ++i) daily->CounterDailyTask(1);
    StartChain();
    ASSERT_FALSE(opened->empty());
    EXPECT_EQ(opened->back(), GlobalInfo::UIDailyTaskPopup);
}

TEST_F(ReturnChainTest, FightAbortsTheChainAtItsNextStepWithoutTheCallback) {
    EverythingDue();
    bool called = false;
    StartChain([&] { called = true; });
    ASSERT_EQ(opened->back(), GlobalInfo::UIDailyRewardPopup);
    // Raised while the first popup is still open: the chain reads it only when that popup closes,
    // so the list stays at one entry.
    hub->_canStopStepShowPopup = true; // FIGHT, No Thanks, the battle pass or the VS skip
    Close(GlobalInfo::UIDailyRewardPopup);
    EXPECT_EQ(opened->size(), 1u);
    EXPECT_FALSE(called);
}

TEST_F(ReturnChainTest, ARatingEndsTheChainWithoutItsCallback) {
    EverythingDue();
    bool called = false;
    StartChain([&] { called = true; });
    Close(GlobalInfo::UIDailyRewardPopup);
    Close(GlobalInfo::UIDailyTaskPopup);
    Close(GlobalInfo::UIOfferPopup);
    ASSERT_EQ(opened->back(), GlobalInfo::UIRatePopup);
    // Rated: the popup closes without running the close action.
    KFramework::CanvasManager::Pop(GlobalInfo::UIRatePopup);
    // Far more frames than Close runs, so a chain that was still alive would have had time to open
    // its next popup.
    engine->RunFrames(30);
    EXPECT_EQ(opened->back(), GlobalInfo::UIRatePopup);
    EXPECT_FALSE(called);
}

TEST_F(ReturnChainTest, TheDifficultyIsMediumBeforeItsPopupOpens) {
    Played(3);
    GlobalInfo::needShowDifficultPopup = true;
    // Starts from hard, so the medium found below must come from the chain. The popup is still
    // open at that point, so no choice made in it can be the cause.
    data->SetDifficulty(data->CurrentGameMode(), GameDifficult::HARD);
    Reopen();
    StartChain();
    ASSERT_EQ(opened->back(), GlobalInfo::UIDifficultPopup);
    EXPECT_EQ(data->GetDifficulty(data->CurrentGameMode()), GameDifficult::MEDIUM);
    EXPECT_FALSE(GlobalInfo::needShowDifficultPopup);
}

TEST_F(ReturnChainTest, AScreenThatCannotOpenIsSkippedAndTheChainGoesOn) {
    Played(3);
    GlobalInfo::needShowDifficultPopup = true;
    data->SetEnableEventBigBoss(true);
    data->SetCanShowFirstBoss(true);
    data->SetLevelCounterBigBoss(3);
    Reopen();
    KFramework::CanvasManager::Pop(GlobalInfo::UIDifficultPopup);
    // A difficulty screen that cannot open: its opening throws.
    auto* fake = screens[GlobalInfo::UIDifficultPopup];
    // The working fake has to go before another screen takes over its identifier.
    engine->DestroyImmediate(fake->GetGameObject());
    engine::GameObject* obj = engine::GameObject::Create(GlobalInfo::UIDifficultPopup);
    obj->AddComponent<engine::ui::RectTransform>();
    auto* broken = obj->AddComponent<ThrowingScreen>();
    broken->_UILayer = KFramework::eUILayer::Popup;
    broken->UIIdentifier = GlobalInfo::UIDifficultPopup;
    KFramework::CanvasManager::AddUIToCache(broken);
    // Capturing has to begin before the chain starts, or the message would be missed.
    engine::LogCapture log;
    StartChain();
    EXPECT_TRUE(log.Contains("Popup/DifficultPopup cannot open"));
    ASSERT_FALSE(opened->empty());
    EXPECT_EQ(opened->back(), GlobalInfo::UIBigBossPopup);
}

// One row of the big boss test: the level counter, the two request flags and whether the popup
// should open.
struct BigBossChainCase {
    const char* name;
    int counter;
    bool popupFlag, dontPlayFlag, expected;
};

class ReturnChainBigBossTest : public ReturnChainTest, public ::testing::WithParamInterface<BigBossChainCase> {};

TEST_P(ReturnChainBigBossTest, TheBigBossPopupComesWithinTheCycleOrWhenAResultScreenAskedForIt) {
    const BigBossChainCase& c = GetParam();
    Played(20);
    data->SetEnableEventBigBoss(true);
    data->SetHaveDeffentBigBoss(false);
    data->SetCanShowFirstBoss(true);
    data->SetLevelCounterBigBoss(c.counter);
    data->SetCanFightBigBoss(false);
    ClaimToday();
    Reopen();
    GlobalInfo::canShowBigBossPopup = c.popupFlag;
    GlobalInfo::canShowBigBossPopupWhenUserDontPlay = c.dontPlayFlag;
    StartChain();
    // An earlier popup would stay open and hold the chain there, so the big boss is last in the
    // list only if no step before it was due.
    const bool shown = !opened->empty() && opened->back() == GlobalInfo::UIBigBossPopup;
    EXPECT_EQ(shown, c.expected);
    if (shown) {
        Close(GlobalInfo::UIBigBossPopup);
        EXPECT_TRUE(data->canFightBigBoss());
        EXPECT_TRUE(Shown(hub->holderGoToBigBoss));
    }
    // Showing the popup must use up the request: in Counter5Asked the flag starts true and has to
    // be false here. Rows without a popup pass whatever the flag holds.
    EXPECT_FALSE(GlobalInfo::canShowBigBossPopup && shown);
}

// Counter 3 is enough alone and counter 5 is not; the last two rows raise one flag each to show
// that either one makes up for it.
INSTANTIATE_TEST_SUITE_P(Counters, ReturnChainBigBossTest,
                         ::testing::Values(BigBossChainCase{"Counter3", 3, false, false, true},
                                           BigBossChainCase{"Counter5", 5, false, false, false},
                                           BigBossChainCase{"Counter5Asked", 5, true, false, true},
                                           BigBossChainCase{"Counter5NotPlayed", 5, false, true, true}),
                         kftest::CaseName());

TEST_F(ReturnChainTest, AtProgress12TheOpeningShowsThePackOrTheRemoveAdsPopupNeverBoth) {
    int packs = 0, removeAds = 0;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        Restart();
        ASSERT_TRUE(RunOfflinePastLaunchScreen());
        // Restart replaces the running game, so the fixture's pointers are fetched again and the
        // new screens faked again for each seed.
        hub = EditHeroMenu::I();
        data = GameData::I();
        FakeChainScreens();
        opened->clear();
        // Seeded before Reopen, because the opening makes the roll; a fixed seed makes each pass
        // repeatable.
        engine::Random::Global().Seed(seed);
        Played(12, 6);
        ClaimToday();
        // A hub object that has shown neither popup yet.
        hub->_isAwakeShowPopup = true;
        Reopen();
        StartChain();
        const bool pack = std::count(opened->begin(), opened->end(), GlobalInfo::UIIAPPackPopup) > 0;
        const bool noAds = std::count(opened->begin(), opened->end(), GlobalInfo::UIRemoveAdsPopup) > 0;
        // Unequal means exactly one of the two opened; both or neither fails.
        EXPECT_NE(pack, noAds) << "seed " << seed;
        packs += pack;
        removeAds += noAds;
    }
    // The roll goes both ways over the seeds.
    EXPECT_GT(packs, 0);
    EXPECT_GT(removeAds, 0);
}

TEST_F(ReturnChainTest, ThePackDecisionWaitsForFiveOpeningsAndAFailedRoll) {
    Played(20, 7);
    hub->_isAwakeShowPopup = false;
    GlobalInfo::canShowPopupIAP = false;
    // One short of the five openings, so the remove-ads popup must stay off.
    hub->counterOpenIAPPopup = 4;
    hub->CheckShowIAPPopup();
    EXPECT_FALSE(hub->_canShowAdsPopup);
    // From the fifth opening, a failed roll shows the remove-ads popup.
    int shows = 0;
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        engine::Random::Global().Seed(seed);
        // Set again on each pass, since the counter does not keep its value once the pack has been
        // shown.
        hub->counterOpenIAPPopup = 5;
        hub->CheckShowIAPPopup();
        shows += hub->_canShowAdsPopup;
    }
    EXPECT_GT(shows, 0);
    // Together the two bounds ask for one to nine shows in ten seeds, so both outcomes of the roll
    // must occur.
    EXPECT_LT(shows, 10);
    // Up to level 11 neither is due.
    data->SetStoryModeProgress(11);
    // Raised first, so the false below proves that the call withdrew the pack.
    GlobalInfo::canShowPopupIAP = true;
    hub->CheckShowIAPPopup();
    EXPECT_FALSE(GlobalInfo::canShowPopupIAP);
    EXPECT_FALSE(hub->_canShowAdsPopup);
}

} // namespace
