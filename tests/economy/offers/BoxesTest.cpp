/*
 * Checks the box offer panel, where an opening takes one prize and costs a rewarded ad, or nothing
 * for the first one in the free layout. A test rewrites a loaded level offer in place, opens the
 * popup on it, taps a box and compares two ledger snapshots to see what was granted. The grant
 * comes at once with the tap, the panel's claim count follows about half a second later and the
 * close comes after the last claim, so the tests run frames between these checks. The fixture
 * counts the runs of the closing action.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/offers/BestPrizeItem.h"
#include "economy/offers/OfferTestEnv.h"
#include "economy/offers/Offer_RewardUI.h"
#include "economy/rewards/RewardRules.h"
#include "engine/core/Time.h"

namespace economytest {
namespace {

using kftest::Ledger;
using kftest::LedgerDelta;

OfferRewardInfo Item(OfferRewardInfoItem e) {
    OfferRewardInfo item;
    item.rewards = {std::move(e)};
    return item;
}

class BoxesTest : public OfferTest {
protected:
    // A box offer of three prizes: 350 coins at 20 %, part `part` at 50 %, one HP booster at 30 %.
    LevelOfferInfo& Offer(bool freeFirst = false) {
        // The record belongs to the loaded table, so edits made through the returned reference are
        // what the panel reads when it is opened next. The flag also picks the layout, REWARD_2 or
        // REWARD; both are shown by the same panel class.
        LevelOfferInfo& offer = LevelOffer(freeFirst ? PopupType::REWARD_2 : PopupType::REWARD);
        offer.items = {Item(E(OfferRewardType::Coin, "350")), Item(E(OfferRewardType::Part, std::to_string(part))),
                       Item(E(OfferRewardType::Booster, "HP"))};
        offer.percents = {20, 50, 30};
        offer.isFreeFirstItem = freeFirst;
        return offer;
    }
    Offer_RewardUI* OpenBoxes(LevelOfferInfo& offer) {
        popup = OpenOffer(offer, [this] { ++closed; });
        return PanelOf<Offer_RewardUI>(popup);
    }
    static BestPrizeItem* Box(Offer_RewardUI* panel, size_t i) { return panel->items[i].Get(); }

    const int part = 2;
    OfferPopup* popup = nullptr;
    int closed = 0;
};

TEST_F(BoxesTest, ThePrizesComeOutHighestPercentFirstWhicheverBoxIsOpened) {
    ASSERT_FALSE(RewardRules::HasUnlockedPart(part));
    Offer_RewardUI* panel = OpenBoxes(Offer());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->BoxCount(), 3);
    for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(Box(panel, i)->IsFree()) << "every box costs an ad";

    // Sorted by percent the prizes are part (50), HP (30), coins (20). The boxes are opened in the
    // order 2, 0, 1 to show that a box has no prize of its own: the first opening takes the first
    // prize, the second the next.
    Ledger before = Ledger::Take();
    Tap(Box(panel, 2)->buttonAds); // the last box: the 50 % prize
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Unlocked({part}));
    EXPECT_TRUE(Shown(Box(panel, 2)->check));
    RunSeconds(0.6);
    EXPECT_EQ(panel->countClaim, 1);

    before = Ledger::Take();
    Tap(Box(panel, 0)->buttonAds); // the first box: the 30 % prize
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Booster(0, 1));
    RunSeconds(0.6);

    before = Ledger::Take();
    Tap(Box(panel, 1)->buttonAds); // the middle box: the 20 % prize, 350 coins granted once, the flight shows it
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Coins(350));
    EXPECT_TRUE(IsOpen(GlobalInfo::UIMoveCoinPopup));
    Settle();
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Coins(350)) << "the flight grants nothing more";
    EXPECT_EQ(panel->countClaim, 3);
    RunSeconds(0.5);
    EXPECT_FALSE(IsOpen(OfferPopup::Identifier)) << "the last box closes the panel";
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(adRequests.size(), 3u);
}

TEST_F(BoxesTest, TheFreeFirstBoxCostsNoAdAndTheFreeStateEndsAsItOpens) {
    Offer_RewardUI* panel = OpenBoxes(Offer(true));
    ASSERT_NE(panel, nullptr);
    // The first opening is free, not the first box, so all three start as free.
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(Box(panel, i)->IsFree());
    const Ledger before = Ledger::Take();
    Tap(Box(panel, 1)->buttonFree);
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Unlocked({part}));
    EXPECT_TRUE(adRequests.empty());
    for (size_t i : {0u, 2u}) {
        EXPECT_FALSE(Box(panel, i)->IsFree()) << "the others cost an ad at once, before the first one's delay ends";
        EXPECT_TRUE(Shown(Box(panel, i)->buttonAds));
    }
    Tap(Box(panel, 1)->buttonFree); // the opened box: nothing more
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Unlocked({part}));
}

TEST_F(BoxesTest, QuickTapsOpenEachBoxOnceAndCloseThePanelOnce) {
    Offer_RewardUI* panel = OpenBoxes(Offer());
    const Ledger before = Ledger::Take();
    // OnAds is called directly, with no frame between the calls, so neither a hidden button nor a
    // delay can stop the repeats. Six calls give three grants: the first round takes all the
    // prizes, the second finds the boxes open.
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < 3; ++i) Box(panel, i)->OnAds(); // every box twice within one frame
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Coins(350).Booster(0, 1).Unlocked({part}));
    EXPECT_EQ(adRequests.size(), 3u) << "an open box asks for no ad";
    RunSeconds(0.6);
    Settle();
    RunSeconds(0.5);
    EXPECT_EQ(panel->countClaim, 3);
    EXPECT_FALSE(IsOpen(OfferPopup::Identifier));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Coins(350).Booster(0, 1).Unlocked({part}));
}

TEST_F(BoxesTest, AMissedAdOpensNothing) {
    Offer_RewardUI* panel = OpenBoxes(Offer());
    // Ad requests take these outcomes one by one, in this order; once the list is used up an ad
    // counts as watched.
    adOutcomes = {GameAds::RewardedOutcome::Closed, GameAds::RewardedOutcome::Unavailable};
    const Ledger before = Ledger::Take();
    Tap(Box(panel, 0)->buttonAds);
    Tap(Box(panel, 0)->buttonAds);
    EXPECT_TRUE((Ledger::Take() - before).Empty());
    EXPECT_FALSE(Box(panel, 0)->isClaimed);
    EXPECT_TRUE(Shown(Box(panel, 0)->buttonAds));
    // The index of the next prize did not move, so the next opening would still give the 50 %
    // part.
    EXPECT_EQ(panel->rewardIndex, 0);
}

TEST_F(BoxesTest, AMissingPercentCountsZeroAndBoxesBeyondTheItemsAreHidden) {
    LevelOfferInfo& offer = Offer();
    offer.items = {Item(E(OfferRewardType::Coin, "100")), Item(E(OfferRewardType::Part, std::to_string(part)))};
    offer.percents = {10};
    // Two items leave the third box without a prize; the single percent goes to the coins and the
    // part gets 0.
    Offer_RewardUI* panel = OpenBoxes(offer);
    EXPECT_EQ(panel->BoxCount(), 2);
    EXPECT_TRUE(Shown(panel->items[1]));
    EXPECT_FALSE(Shown(panel->items[2]));
    ASSERT_EQ(panel->rewards.size(), 2u);
    EXPECT_EQ(panel->rewards[0]->rewardType, OfferRewardType::Coin) << "10 % before 0 %";
    EXPECT_EQ(panel->rewards[1]->percent, 0);
    // Equal percents keep the table's order.
    offer.percents = {30, 30};
    // Both now tie at 30, so the coins (item 0) must stay ahead of the part (item 1); a sort that
    // is not stable could swap them.
    panel = OpenBoxes(offer);
    EXPECT_EQ(panel->rewards[0]->rewardType, OfferRewardType::Coin);
    EXPECT_EQ(panel->rewards[1]->rewardType, OfferRewardType::Part);
}

TEST_F(BoxesTest, TheBoxDelayIsRealTimeAndSkipsAClosedPanel) {
    Offer_RewardUI* panel = OpenBoxes(Offer());
    // Scaled time stands still from here, so a delay counted in it would not end. The scale is
    // global and has to go back to 1 afterwards.
    engine::Time::SetTimeScale(0.0);
    Tap(Box(panel, 0)->buttonAds); // the part: reported half a second later, in real time
    RunSeconds(0.6);
    EXPECT_EQ(panel->countClaim, 1) << "a paused game still reports the box";
    engine::Time::SetTimeScale(1.0);

    Tap(Box(panel, 1)->buttonAds); // HP: the panel closes before the delay ends
    Tap(panel->buttonClose);
    // Waits past the moment at which the second claim would have arrived; the count keeps the 1 of
    // the first box.
    RunSeconds(0.6);
    EXPECT_EQ(panel->countClaim, 1) << "a closed panel is not told";
}

TEST_F(BoxesTest, TheBestPrizeShownIsThePartOrElseTheLargestCoins) {
    Offer_RewardUI* panel = OpenBoxes(Offer());
    ASSERT_TRUE(panel->best);
    EXPECT_TRUE(Shown(panel->best->GetGameObject()->Parent()));
    ASSERT_NE(panel->BestPrize(), nullptr);
    EXPECT_EQ(panel->BestPrize()->rewardType, OfferRewardType::Part);
    LevelOfferInfo& offer = Offer();
    offer.items = {Item(E(OfferRewardType::Coin, "100")), Item(E(OfferRewardType::Coin, "700")),
                   Item(E(OfferRewardType::Booster, "HP"))};
    panel = OpenBoxes(offer);
    ASSERT_NE(panel->BestPrize(), nullptr);
    EXPECT_EQ(panel->BestPrize()->value, "700");
    EXPECT_TRUE(Shown(panel->best->GetGameObject()->Parent()));
    offer.items = {Item(E(OfferRewardType::Booster, "HP")), Item(E(OfferRewardType::Booster, "DMG"))};
    panel = OpenBoxes(offer);
    EXPECT_FALSE(Shown(panel->best->GetGameObject()->Parent())) << "no part and no coins: no best prize";
    EXPECT_EQ(panel->BestPrize(), nullptr);
}

} // namespace
} // namespace economytest
