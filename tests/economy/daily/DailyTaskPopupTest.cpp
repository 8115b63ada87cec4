/*
 * Drives the four daily tasks through their popup: counting, claiming, the refresh by ad and the
 * countdown. Tasks 0 to 2 count wins, watched ads and defeated heroes, and task 3 counts claims,
 * its own included. A claim changes the balance and the flags at once, but the rows refresh when
 * the reward popup closes, so Claim waits for that before a test reads a row. The hub dot is
 * tested against the same counters, without the popup.
 */
#include <gtest/gtest.h>

#include <string>

#include "economy/EconomyTestEnv.h"
#include "economy/daily/DailyTaskPopup.h"
#include "economy/daily/NotifyDailyTask.h"
#include "economy/rewards/RewardPopup.h"
#include "engine/data/Template.h"

namespace economytest {
namespace {

using kftest::Ledger;
using kftest::LedgerDelta;

class DailyTaskPopupTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        daily->CheckReset();
        GlobalInfo::canEnableDailyTask = true; // the hub enables counting once the story is past level 13
    }
    DailyTaskPopup* OpenPopup() { return Open<DailyTaskPopup>(DailyTaskPopup::Identifier); }
    DailyTaskItem& Row(DailyTaskPopup* p, int i) { return *p->arrayDailyTaskItems[size_t(i)]; }
    const ConfigDailyTaskRecord& Task(int i) const { return ConfigDataManager::configDailyTask->records[size_t(i)]; }
    // Goes through GlobalInfo, so it counts nothing while canEnableDailyTask is false. Tests that
    // need counts regardless of type call the manager by task index instead.
    void Count(eDailyTaskType type, int times) {
        for (int k = 0; k < times; ++k) GlobalInfo::CheckCounterDailyTask(type);
    }
    // Claims a row and lets the reward popup close (the rows refresh then).
    void Claim(DailyTaskPopup* p, int i) {
        Tap(Row(p, i).buttonClaim);
        LetRewardPopupClose();
    }
};

TEST_F(DailyTaskPopupTest, ThreeWinsMakeTheFirstTaskReadyWithAFullBarAtOnce) {
    DailyTaskPopup* popup = OpenPopup();
    EXPECT_FALSE(Row(popup, 0).isGiftReady);
    Count(eDailyTaskType::Win_Battle, Task(0).targetPointReward);
    // The popup was opened before the wins were counted, so its rows are refreshed by hand.
    popup->UpdateUI();
    const DailyTaskItem& row = Row(popup, 0);
    EXPECT_TRUE(row.isGiftReady);
    EXPECT_TRUE(Shown(row.buttonClaim));
    EXPECT_FALSE(Shown(row.objLock));
    EXPECT_FLOAT_EQ(row.imgProgress->Width(), row.barWidth) << "a ready row's bar is set at once";
    EXPECT_EQ(row.textProgress->text, "3/3");
    EXPECT_EQ(row.imgBG->sprite, popup->spriteBgReady);
}

TEST_F(DailyTaskPopupTest, ARowInProgressAnimatesItsBarOverHalfASecond) {
    Count(eDailyTaskType::Watch_Ads, 1); // 1 of 2
    DailyTaskPopup* popup = OpenPopup();
    const DailyTaskItem& row = Row(popup, 1);
    popup->UpdateUI();
    RunSeconds(0.25);
    EXPECT_GT(row.imgProgress->Width(), 0.0f);
    // The count is 1 of 2, so the bar ends at half its width; a quarter of a second in it must
    // still be short of that.
    EXPECT_LT(row.imgProgress->Width(), row.barWidth / 2);
    // Makes 0.6 seconds in all, a little past the half second the bar needs.
    RunSeconds(0.35);
    EXPECT_FLOAT_EQ(row.imgProgress->Width(), row.barWidth / 2);
    EXPECT_TRUE(Shown(row.objIncomplete));
    EXPECT_EQ(row.imgBG->sprite, popup->spriteBgNormal);
}

TEST_F(DailyTaskPopupTest, EachRowGrantsItsOneRewardAndCountsTowardTheSpecialTask) {
    const int rows = int(ConfigDataManager::configDailyTask->records.size());
    // Three wins, two ads and one hero are just the targets of tasks 0, 1 and 2.
    Count(eDailyTaskType::Win_Battle, 3);
    Count(eDailyTaskType::Watch_Ads, 2);
    Count(eDailyTaskType::Defeat_Hero, 1);
    DailyTaskPopup* popup = OpenPopup();
    Ledger before = Ledger::Take();
    Claim(popup, 0);
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Coins(Task(0).rewardGold._Amount).Flags({"+task[0]"}));
    Claim(popup, 1);
    const int part = Task(2).rewardPart._Amount;
    // Taken anew, because the claim of row 1 in between has changed the ledger as well.
    before = Ledger::Take();
    Claim(popup, 2);
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Unlocked({part}).Flags({"+task[2]"}));
    // Three of the four tasks are claimed, so the special task stands at 3, which is its target.
    EXPECT_EQ(daily->GetCounterDailyTask(3), rows - 1);
    EXPECT_TRUE(Row(popup, 3).isGiftReady) << "the special task counts the other claims";
    EXPECT_EQ(Row(popup, 3).imgBG->sprite, popup->spriteBgReadySpecial);
    Claim(popup, 3);
    // Its own claim takes the counter from 3 to 4, past the target, so code reading this counter
    // must not expect it to stop there.
    EXPECT_EQ(daily->GetCounterDailyTask(3), rows) << "claiming the special task counts too";
    EXPECT_TRUE(GlobalInfo::CheckClaimAllTask());
    EXPECT_TRUE(Shown(popup->buttonRefresh));
    EXPECT_EQ(Tracked("MISSION").size(), 4u);
}

TEST_F(DailyTaskPopupTest, AnOwnedPartGrantsItsAlternative) {
    Own(Task(2).rewardPart._Amount);
    Count(eDailyTaskType::Defeat_Hero, 1);
    DailyTaskPopup* popup = OpenPopup();
    EXPECT_TRUE(Row(popup, 2).areaGiftInfo->isHavePart);
    const Ledger before = Ledger::Take();
    Claim(popup, 2);
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Coins(Task(2).rewardAlternative._Amount).Flags({"+task[2]"}));
}

TEST_F(DailyTaskPopupTest, ASecondTapBeforeTheRefreshGrantsAndCountsNothing) {
    Count(eDailyTaskType::Win_Battle, 3);
    DailyTaskPopup* popup = OpenPopup();
    const Ledger before = Ledger::Take();
    Tap(Row(popup, 0).buttonClaim);
    Tap(Row(popup, 0).buttonClaim);
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Coins(Task(0).rewardGold._Amount).Flags({"+task[0]"}));
    // One claim, one count: the second tap must not push the special task forward either.
    EXPECT_EQ(daily->GetCounterDailyTask(3), 1);
    // A row below its target cannot be claimed either.
    popup->OnClaim(Row(popup, 1));
    EXPECT_FALSE(daily->GetClaimDailyTask(1));
}

TEST_F(DailyTaskPopupTest, TheRefreshAdStartsEveryTaskAgainAndAMissedAdChangesNothing) {
    for (int i = 0; i < 4; ++i) {
        // Counts by index, so the special task is filled the same way as the others. Three counts
        // are enough for each of the four targets.
        for (int k = 0; k < 3; ++k) daily->CounterDailyTask(i);
        daily->ClaimDailyTask(i);
    }
    DailyTaskPopup* popup = OpenPopup();
    ASSERT_TRUE(Shown(popup->buttonRefresh));
    // Each ad request takes the next outcome from this list. The first two taps use it up, and the
    // third gets the default, a watched ad.
    adOutcomes = {GameAds::RewardedOutcome::Closed, GameAds::RewardedOutcome::Unavailable};
    Ledger before = Ledger::Take();
    Tap(popup->buttonRefresh);
    Tap(popup->buttonRefresh);
    EXPECT_TRUE((Ledger::Take() - before).Empty());
    EXPECT_TRUE(GlobalInfo::CheckClaimAllTask());

    Tap(popup->buttonRefresh); // watched
    // Still measured from before the two missed ads, which is sound because they were just shown
    // to change nothing.
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Flags({"-task[0]", "-task[1]", "-task[2]", "-task[3]"}));
    // Task 1 counts watched ads, so an ad counted after the reset would leave it at 1.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(daily->GetCounterDailyTask(i), 0) << "the refresh ad itself leaves no count";
    EXPECT_FALSE(Shown(popup->buttonRefresh));
    EXPECT_FLOAT_EQ(Row(popup, 0).imgProgress->Width(), 0.0f) << "bars are set at once after a refresh";
    EXPECT_EQ(adRequests.back(), "Popup/DailyTaskPopup|Refresh Daily Task");
}

TEST_F(DailyTaskPopupTest, TheCountdownReadsHoursMinutesAndSecondsJoinedBySpacedColons) {
    SetUtc(2024, 6, 1, 20, 55, 55); // 3 h 4 min 5 s left
    DailyTaskPopup* popup = OpenPopup();
    EXPECT_EQ(popup->textDurationNextDay->text, "03 : 04 : 05");
    // A whole day reads as 24 hours and does not wrap round to 00.
    EXPECT_EQ(DailyTaskPopup::CountdownText(86400.0), "24 : 00 : 00");
}

TEST_F(DailyTaskPopupTest, TheBackKeyDoesNothing) {
    OpenPopup();
    PressKey(engine::ui::Key::Escape);
    RunSeconds(0.5);
    EXPECT_TRUE(IsOpen(DailyTaskPopup::Identifier));
}

// Needs no fixture, as the fraction is computed from its two arguments alone.
TEST(DailyTaskBar, FractionOfCountOverTarget) {
    struct Case {
        int count, target;
        float fraction;
    };
    // Past the target the fraction stays at 1, so 5 of 3 does not overrun the bar. A target of
    // zero or less gives a full bar, which also keeps 0/0 from being divided.
    for (const Case& c : {Case{0, 3, 0.0f}, Case{1, 2, 0.5f}, Case{3, 3, 1.0f}, Case{5, 3, 1.0f}, Case{0, 0, 1.0f},
                          Case{2, -1, 1.0f}})
        EXPECT_FLOAT_EQ(DailyTaskItem::BarFraction(c.count, c.target), c.fraction) << c.count << "/" << c.target;
}

TEST_F(DailyTaskPopupTest, ATaskWithATargetOfZeroCountsAsReached) {
    // Set before the popup opens. With a count of 0 against a target of 0 the row is ready at
    // once, in line with the full bar of BarFraction.
    ConfigDataManager::configDailyTask->records[1].targetPointReward = 0;
    DailyTaskPopup* popup = OpenPopup();
    EXPECT_TRUE(Row(popup, 1).isGiftReady);
    EXPECT_FLOAT_EQ(Row(popup, 1).imgProgress->Width(), Row(popup, 1).barWidth);
}

TEST_F(DailyTaskPopupTest, TheHubDotLightsWhileATaskIsReadyAndListensOnlyWhileEnabled) {
    engine::GameObject* holder = engine::GameObject::Create("Holder", KFramework::CanvasManager::UIRectTrans()->GetGameObject());
    engine::GameObject* widget = engine::Template::InstantiateResource("UI/Widgets/Hub/NotifyDailyTask", holder);
    auto* dot = widget->GetComponent<NotifyDailyTask>();
    EXPECT_FALSE(Shown(dot->imgNotification));
    Count(eDailyTaskType::Defeat_Hero, 1);
    // No refresh is called here: the dot lights through the event raised by counting.
    EXPECT_TRUE(Shown(dot->imgNotification));
    widget->SetActive(false);
    EXPECT_EQ(DailyRewardManager::EventUpdateUIDailyTask.ListenerCount(), 0u);
    // The dot was lit when the widget was disabled and hears nothing of this claim, so its going
    // out below proves the refresh on enabling.
    daily->ClaimDailyTask(2);
    widget->SetActive(true);
    EXPECT_FALSE(Shown(dot->imgNotification));
}

TEST_F(DailyTaskPopupTest, NothingCountsBeforeTheHubEnablesTheTasks) {
    GlobalInfo::canEnableDailyTask = false;
    Count(eDailyTaskType::Win_Battle, 2);
    // None stands for no task at all, and passing it must be harmless.
    GlobalInfo::CheckCounterDailyTask(eDailyTaskType::None);
    EXPECT_EQ(daily->GetCounterDailyTask(0), 0);
}

} // namespace
} // namespace economytest
