/*
 * Opens the daily reward popup on a chosen day of the seven and checks what each day shows, what a
 * claim grants and when the popup and the hub dot refresh. The fixture moves a fixed clock through
 * earlier days, claiming one on each, so that the day under test is reached by the manager's own
 * day change. Claims are judged by the difference between two ledgers taken around the tap. Day
 * indices count from zero in the code and in the ledger flags, while the labels and the tracked
 * event count from one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/EconomyTestEnv.h"
#include "economy/daily/DailyRewardPopup.h"
#include "economy/daily/NotifyDailyReward.h"
#include "economy/rewards/RewardPopup.h"
#include "engine/data/Template.h"

namespace economytest {
namespace {

using kftest::Ledger;
using kftest::LedgerDelta;

class DailyRewardPopupTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        daily->CheckReset(); // the first day of a new player
    }
    // Plays `claimed` earlier days, each claimed on its own day, then comes back to today (1 June 2024).
    void PlayEarlierDays(int claimed) {
        daily->SetData("");
        daily->AddStatusClaimDailyReward(DailyRewardManager::DailyRewardCount());
        const int64_t today = UtcMicros(2024, 6, 1, 12, 0);
        // With claimed = 2 the clock goes to 30 May, then 31 May, and days 0 and 1 are claimed
        // there; the check after the loop makes 1 June day 2. CheckReset has to come before the
        // claim, because it moves indexClaimDailyReward on to the day the clock now shows.
        for (int d = claimed; d >= 1; --d) {
            // The clock counts microseconds, and 86'400'000'000 of them are one day, so each step
            // lands on noon again.
            engine::Clock::SetFixed(today - int64_t(d) * 86'400'000'000, 2 * 3600);
            daily->CheckReset();
            daily->SetStatusClaimDailyReward(daily->indexClaimDailyReward());
        }
        SetUtc(2024, 6, 1, 12, 0);
        daily->CheckReset();
    }
    DailyRewardPopup* OpenPopup(KFramework::UIAction done = {}) {
        return Open<DailyRewardPopup>(DailyRewardPopup::Identifier, KFramework::InitParams{done});
    }
    // Looks the record up on each call, so a test that edits the table reads its own values back.
    const ConfigDailyRewardRecord& Row(int i) const { return ConfigDataManager::configDailyReward->records[size_t(i)]; }
};

TEST_F(DailyRewardPopupTest, TodaysDayIsLitAndClaimedDaysAreGreyAndTicked) {
    PlayEarlierDays(2);
    ASSERT_EQ(daily->indexClaimDailyReward(), 2);
    DailyRewardPopup* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->arrayDailyRewardItems.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        const DailyRewardItem& day = *popup->arrayDailyRewardItems[size_t(i)];
        // With two days claimed, indices 0 and 1 are done and index 2 is today; days 3 to 6 must
        // be neither.
        EXPECT_EQ(day.IsClaimed(), i < 2) << i;
        EXPECT_EQ(day.IsToday(), i == 2) << i;
        EXPECT_EQ(Shown(day.imgTickDone), i < 2) << i;
        EXPECT_EQ(Shown(day.imgCurrentBG), i == 2) << i;
        EXPECT_EQ(day.imgBG->IsGrayscale(), i < 2) << i;
        EXPECT_EQ(day.textDay->Shown(), "DAY " + std::to_string(i + 1));
        EXPECT_EQ(day.imgBG->sprite, Row(i).isSpecial ? popup->dailySpecialBG : popup->dailyNormalBG) << i;
    }
    EXPECT_TRUE(Shown(popup->buttonClaim));
}

TEST_F(DailyRewardPopupTest, AnOwnedPartDayGrantsItsCoinsAndTheAlternativeAsOneCoinReward) {
    PlayEarlierDays(2);
    // A reference, so the shared table itself changes. It has to happen before the popup opens and
    // fills its days from the table.
    auto& row = ConfigDataManager::configDailyReward->records[2];
    row.rewardGold = RewardData(RewardType::COIN, 200);
    row.rewardAlternative = RewardData(RewardType::COIN, 500);
    ASSERT_EQ(row.rewardPart._Type, RewardType::PART);
    // For a PART reward _Amount is the part's id and not a quantity, which is why it can be handed
    // to Own.
    Own(row.rewardPart._Amount);
    DailyRewardPopup* popup = OpenPopup();
    // Before the claim the day shows the alternative's coins in place of the part.
    const GiftItem& gift = *popup->arrayDailyRewardItems[2]->arrayGiftItem[0];
    EXPECT_TRUE(gift.isHavePart);
    EXPECT_FALSE(Shown(gift.objAreaPart));
    EXPECT_EQ(gift.textAmountGold->text, std::to_string(Row(2).rewardAlternative._Amount));

    const Ledger before = Ledger::Take();
    Tap(popup->buttonClaim);
    auto* reward = dynamic_cast<RewardPopup*>(KFramework::CanvasManager::IsSpecificUIShown(RewardPopup::Identifier));
    ASSERT_NE(reward, nullptr);
    ASSERT_TRUE(Shown(reward->arrayRewardItemPopupInfo[0]));
    EXPECT_FALSE(Shown(reward->arrayRewardItemPopupInfo[1]));
    // The day's 200 coins and the 500 given in place of the owned part are merged into one entry,
    // so the second slot above stays hidden.
    EXPECT_EQ(reward->arrayRewardItemPopupInfo[0]->rewardData, RewardData(RewardType::COIN, 700));
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Coins(700).Flags({"+daily[2]"}));
    const auto tracked = Tracked("DAILY_REWARD");
    ASSERT_EQ(tracked.size(), 1u);
    // The same day as the flag +daily[2], counted from one for tracking.
    EXPECT_EQ(tracked[0]["day"], 3);
}

TEST_F(DailyRewardPopupTest, APartDayGrantsItsCoinsAndThePartAndTheClaimButtonGoesWithThePopup) {
    PlayEarlierDays(2);
    const int part = Row(2).rewardPart._Amount;
    DailyRewardPopup* popup = OpenPopup();
    const Ledger before = Ledger::Take();
    Tap(popup->buttonClaim);
    // The 300 coins come from the config table as loaded, since this test does not set them;
    // changing that row means changing this number.
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Coins(300).Unlocked({part}).Flags({"+daily[2]"}));
    // The popup behind refreshes when the reward popup closes, so the button and the claimed state
    // are checked after this.
    LetRewardPopupClose();
    EXPECT_FALSE(IsOpen(RewardPopup::Identifier));
    EXPECT_FALSE(Shown(popup->buttonClaim));
    EXPECT_TRUE(popup->arrayDailyRewardItems[2]->IsClaimed());
    // The part now owned shows as the part once claimed.
    EXPECT_TRUE(Shown(popup->arrayDailyRewardItems[2]->arrayGiftItem[0]->objAreaPart));
}

TEST_F(DailyRewardPopupTest, ASecondTapBeforeTheRefreshGrantsNothing) {
    DailyRewardPopup* popup = OpenPopup();
    const Ledger before = Ledger::Take();
    Tap(popup->buttonClaim);
    // The button is still there because the refresh waits for the reward popup, so the claim
    // itself has to refuse a day already taken.
    Tap(popup->buttonClaim);
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Coins(100).Flags({"+daily[0]"}));
    EXPECT_EQ(Tracked("DAILY_REWARD").size(), 1u);
}

TEST_F(DailyRewardPopupTest, TheBackKeyDoesNothingAndCloseRunsTheCallbackOnceAfterClosing) {
    int done = 0;
    OpenPopup([&] { ++done; });
    PressKey(engine::ui::Key::Escape);
    RunSeconds(0.5);
    EXPECT_TRUE(IsOpen(DailyRewardPopup::Identifier));
    // Fetched again by identifier after the key press, once the popup is known to be open still.
    auto* popup = dynamic_cast<DailyRewardPopup*>(KFramework::CanvasManager::GetMenu(DailyRewardPopup::Identifier));
    Tap(popup->buttonClose);
    // Lands while the close transition is running; the callback must still run just once.
    Tap(popup->buttonClose);
    EXPECT_EQ(done, 0) << "the callback waits for the close transition";
    RunSeconds(0.5);
    EXPECT_FALSE(IsOpen(DailyRewardPopup::Identifier));
    EXPECT_EQ(done, 1);
}

TEST_F(DailyRewardPopupTest, TheCountdownShowsHoursAndMinutesToTheNextUtcMidnight) {
    SetUtc(2024, 6, 1, 18, 52, 51); // 05:07:09 left
    DailyRewardPopup* popup = OpenPopup();
    // From 18:52:51 to midnight is 5 h 7 min 9 s. The seconds are dropped, not rounded, and both
    // numbers are padded to two digits.
    EXPECT_EQ(popup->textDurationNextDay->Shown(), "Next reward in 05h 07m");
    SetUtc(2024, 6, 1, 23, 0, 0);
    // The text is rebuilt as frames run, so moving the clock alone would leave the old countdown.
    engine->Tick();
    EXPECT_EQ(popup->textDurationNextDay->Shown(), "Next reward in 01h 00m");
}

TEST_F(DailyRewardPopupTest, AfterTheLastDayTheClaimButtonNeverShowsAgain) {
    PlayEarlierDays(7);
    EXPECT_EQ(daily->CounterStatusClaimDailyReward(), 7);
    DailyRewardPopup* popup = OpenPopup();
    EXPECT_FALSE(Shown(popup->buttonClaim));
    const Ledger before = Ledger::Take();
    // Called directly because the button is hidden, which shows that the handler refuses by itself
    // and does not lean on the button's visibility.
    popup->OnClaim();
    EXPECT_TRUE((Ledger::Take() - before).Empty());
}

TEST_F(DailyRewardPopupTest, TheHubDotFollowsTodaysDayOnlyWhileEnabled) {
    engine::GameObject* holder = engine::GameObject::Create("Holder", KFramework::CanvasManager::UIRectTrans()->GetGameObject());
    engine::GameObject* widget = engine::Template::InstantiateResource("UI/Widgets/Hub/NotifyDailyReward", holder);
    auto* dot = widget->GetComponent<NotifyDailyReward>();
    daily->AddStatusClaimDailyReward(DailyRewardManager::DailyRewardCount());
    // Refreshes the dot by hand, so the check does not depend on whether adding the statuses
    // raises an event.
    dot->UpdateUI();
    EXPECT_TRUE(Shown(dot->imgNotification));
    widget->SetActive(false);
    // Claimed while the widget is inactive and not listening, so the dot can only go out through
    // the refresh on enabling.
    daily->SetStatusClaimDailyReward(0);
    widget->SetActive(true); // refreshes when enabled again
    EXPECT_FALSE(Shown(dot->imgNotification));
    // One listener after a full disable and enable: if disabling did not remove the old one, there
    // would be two here.
    EXPECT_EQ(DailyRewardManager::EventUpdateUIDailyReward.ListenerCount(), 1u);
    widget->SetActive(false);
    EXPECT_EQ(DailyRewardManager::EventUpdateUIDailyReward.ListenerCount(), 0u);
}

} // namespace
} // namespace economytest
