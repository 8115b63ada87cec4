/*
 * Plays the reward wheel on its real panel and checks the draw, the landing, the grant and the
 * changes to the offer record. A typical test takes the record, puts the whole chance on one slot
 * if a given prize must win, opens the panel, takes a ledger snapshot, spins and compares the
 * difference. The record belongs to the loaded tables, so the percents have to be set before the
 * spin, and a prize that the wheel swaps is read back from that same record. Where one panel is
 * spun several times, the free spin comes first and the ad spins follow.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "economy/offers/OfferTestEnv.h"
#include "economy/offers/Offer_Reward1.h"
#include "economy/rewards/RewardRules.h"
#include "engine/core/Random.h"

namespace economytest {
namespace {

using kftest::Ledger;
using kftest::LedgerDelta;

class SpinTest : public OfferTest {
protected:
    // The spin offer of the tables (ten slots: coins, parts and boosters).
    LevelOfferInfo& Offer() { return LevelOffer(PopupType::REWARD_1); }
    Offer_Reward1* OpenSpin(LevelOfferInfo& offer) { return PanelOf<Offer_Reward1>(OpenOffer(offer)); }
    // Every percent on one slot.
    static void AllOn(LevelOfferInfo& offer, size_t slot) {
        // The numbers are running totals compared with the roll, not shares. With slot 1 chosen
        // the list is 0, 100, 0 and so on: no roll is below the 0 of slot 0, every roll from 0 to
        // 99 is below the 100 of slot 1, and the zeros after it are not reached.
        offer.percents.assign(offer.items.size(), 0);
        offer.percents[slot] = 100;
    }
    // Presses whichever start button is showing, so a caller need not know if the spin is free,
    // then runs 0.2 seconds past the spin time so that the wheel has stopped on return.
    void Spin(Offer_Reward1* panel) {
        if (Shown(panel->buttonSpin)) Tap(panel->buttonSpin);
        else Tap(panel->buttonSpinAds);
        RunSeconds(Offer_Reward1::SpinSeconds + 0.2);
    }
    // How far the slot's centre is from the arrow on screen, in slot widths.
    static float MissInSlots(Offer_Reward1* panel, int slot) {
        const auto* rect = panel->items[size_t(slot)]->rectTrans();
        const float arrow = Offer_Reward1::ScreenPoint(panel->spinArrow.Get()).x;
        const float x = Offer_Reward1::ScreenPoint(rect).x;
        // Two local points one rect width apart are mapped to the screen, so the canvas scale is
        // included and the local origin cancels out. Dividing by this width makes the result
        // independent of resolution: 30 pixels off on a 120 pixel slot is 0.25.
        const float width = rect->LocalToScreen({rect->Width(), 0.0f}).x - rect->LocalToScreen({0.0f, 0.0f}).x;
        return std::fabs(x - arrow) / width;
    }
};

TEST_F(SpinTest, TheTargetIsTheFirstSlotWhoseCumulativePercentIsAboveTheRoll) {
    const std::vector<float> table{15, 20, 35, 45, 55, 65, 80, 85, 90, 100};
    struct Case {
        int roll, target;
    };
    // The rolls sit on both sides of a threshold: 14 is below 15 and gives slot 0, while 15 is not
    // and moves on to slot 1 with its total of 20. The uniform draw passed here, 7, is none of the
    // expected targets, so a wrong fallback would show.
    for (const Case c : {Case{0, 0}, Case{14, 0}, Case{15, 1}, Case{19, 1}, Case{20, 2}, Case{64, 5}, Case{65, 6}, Case{99, 9}})
        EXPECT_EQ(Offer_Reward1::PickTarget(table, 7, c.roll), c.target) << c.roll;
    // Percents short of 100 (missing ones count 0): a roll past them takes the uniform draw.
    EXPECT_EQ(Offer_Reward1::PickTarget({10, 10, 10}, 2, 50), 2);
    // An empty list has no total above even a roll of 0, so the uniform draw decides.
    EXPECT_EQ(Offer_Reward1::PickTarget({}, 4, 0), 4);
}

TEST_F(SpinTest, TheFreeSpinComesEveryOtherShowingAndFurtherSpinsCostAnAd) {
    LevelOfferInfo& offer = Offer();
    std::vector<bool> free;
    for (int showing = 0; showing < 5; ++showing) {
        Offer_Reward1* panel = OpenSpin(offer);
        free.push_back(Shown(panel->buttonSpin));
        // Exactly one of the two start buttons may show: both or neither fails here.
        EXPECT_NE(Shown(panel->buttonSpin), Shown(panel->buttonSpinAds));
        if (free.back()) {
            Spin(panel);
            EXPECT_TRUE(Shown(panel->buttonSpinAds)) << "after the free spin the ad spin shows";
        }
        Settle();
        Tap(panel->buttonClose);
        RunSeconds(0.5);
        // The next turn has to be a new showing, so the popup must be gone before the loop opens
        // it again.
        ASSERT_FALSE(IsOpen(OfferPopup::Identifier));
    }
    // Nothing is spun on the two ad showings, yet the free spin is back on the showing after each.
    EXPECT_EQ(free, (std::vector<bool>{true, false, true, false, true}));
}

TEST_F(SpinTest, TheSpinLandsOnTheDrawnSlotOnTheRealLayoutWrapIncluded) {
    LevelOfferInfo& offer = Offer();
    Offer_Reward1* panel = OpenSpin(offer);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->SlotCount(), 10);
    std::vector<bool> hit(10, false);
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        // Seeding right before the spin fixes its draw, so a failure can be repeated from the seed
        // in its message.
        engine::Random::Global().Seed(seed);
        Spin(panel);
        const int target = panel->LastTarget();
        ASSERT_GE(target, 0);
        hit[size_t(target)] = true;
        // The slot won is ticked (a coin prize is not: its coins fly to the bar instead).
        const bool coins = panel->items[size_t(target)]->rewardInfo->rewardType == OfferRewardType::Coin;
        EXPECT_EQ(panel->items[size_t(target)]->Checked(), !coins) << "seed " << seed;
        // Less than half a slot width from the centre means that the arrow points inside the
        // winning slot and not at a neighbour.
        EXPECT_LT(MissInSlots(panel, target), 0.5f) << "seed " << seed << " target " << target;
        Settle();
    }
    // Slots left of the arrow at the start are reached only after they wrap round.
    EXPECT_TRUE(hit[0]);
    EXPECT_TRUE(hit[1]);
}

TEST_F(SpinTest, ACoinPrizeIsGrantedOnceAndTheFlightOnlyShowsIt) {
    LevelOfferInfo& offer = Offer();
    ASSERT_EQ(offer.items[0].rewards[0].rewardType, OfferRewardType::Coin);
    const int coins = offer.items[0].rewards[0].intValue();
    AllOn(offer, 0);
    Offer_Reward1* panel = OpenSpin(offer);
    const Ledger before = Ledger::Take();
    Spin(panel);
    // The coins are already in the ledger while the flight popup is still open, so the grant does
    // not depend on the flight finishing.
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Coins(coins));
    EXPECT_TRUE(IsOpen(GlobalInfo::UIMoveCoinPopup));
    Settle();
    // Measured from the same snapshot as before: a second grant at the end of the flight would
    // make this twice the prize.
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Coins(coins));
    EXPECT_TRUE(Shown(panel->topBar)) << "the bar shows again after the flight";
}

TEST_F(SpinTest, AWonPartIsSwappedInTheRecordBeforeTheNextSpin) {
    LevelOfferInfo& offer = Offer();
    ASSERT_EQ(offer.items[1].rewards[0].rewardType, OfferRewardType::Part);
    // Copied before the spin, because the record will hold a different part later.
    const int won = offer.items[1].rewards[0].intValue();
    AllOn(offer, 1);
    Offer_Reward1* panel = OpenSpin(offer);
    Ledger before = Ledger::Take();
    Spin(panel);
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Unlocked({won}));
    ASSERT_TRUE(Shown(panel->buttonSpinAds));

    before = Ledger::Take();
    Spin(panel); // an ad spin: the slot now sells another part, not on the wheel, in the table's own record
    const OfferRewardInfoItem& now = offer.items[1].rewards[0];
    ASSERT_EQ(now.rewardType, OfferRewardType::Part);
    EXPECT_NE(now.intValue(), won);
    // The replacement must not repeat a part on another slot. Slot 1 is skipped since it holds the
    // replacement itself.
    for (size_t i = 0; i < offer.items.size(); ++i)
        if (i != 1 && offer.items[i].rewards[0].rewardType == OfferRewardType::Part) {
            EXPECT_NE(offer.items[i].rewards[0].intValue(), now.intValue());
        }
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Unlocked({now.intValue()}));
    // Two spins but one request: the first was free.
    EXPECT_EQ(adRequests.size(), 1u);
}

TEST_F(SpinTest, WithNoPartLeftToBuyAWonPartTurnsIntoCoins) {
    LevelOfferInfo& offer = Offer();
    AllOn(offer, 1);
    Offer_Reward1* panel = OpenSpin(offer);
    Spin(panel);
    Settle();
    // Owning the parts only after the first spin lets that spin still win one. The snapshot comes
    // after this loop, so these unlocks do not count in the difference.
    for (const ConfigPart* p : ConfigDataManager::configCharacters->GetListPartsToBuy()) Own(p->partId);
    const Ledger before = Ledger::Take();
    Spin(panel);
    EXPECT_EQ(offer.items[1].rewards[0].rewardType, OfferRewardType::Coin);
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Coins(100));
}

TEST_F(SpinTest, AMissedAdSpinsNothingAndTheCloseWaitsForTheSpin) {
    LevelOfferInfo& offer = Offer();
    Offer_Reward1* panel = OpenSpin(offer);
    Spin(panel); // the free spin
    Settle();
    // One outcome for each of the next two taps. The third tap finds the list used up and counts
    // as a watched ad.
    adOutcomes = {GameAds::RewardedOutcome::Closed, GameAds::RewardedOutcome::Unavailable};
    const Ledger before = Ledger::Take();
    Tap(panel->buttonSpinAds);
    Tap(panel->buttonSpinAds);
    EXPECT_FALSE(panel->isRunning);
    // Waits as long as a whole spin takes, so a grant that came late would also be caught.
    RunSeconds(Offer_Reward1::SpinSeconds + 0.2);
    EXPECT_TRUE((Ledger::Take() - before).Empty());

    Tap(panel->buttonSpinAds); // watched: the wheel turns
    EXPECT_TRUE(panel->isRunning);
    Tap(panel->buttonClose);
    // Half a second is enough for the close at the end of this test, so a popup still open here
    // means that the tap was refused.
    RunSeconds(0.5);
    EXPECT_TRUE(IsOpen(OfferPopup::Identifier)) << "no close while the wheel turns";
    RunSeconds(Offer_Reward1::SpinSeconds);
    Settle();
    Tap(panel->buttonClose);
    RunSeconds(0.5);
    EXPECT_FALSE(IsOpen(OfferPopup::Identifier));
}

TEST_F(SpinTest, TheBestPrizeIsTheFirstPartOrElseTheSmallestCoins) {
    LevelOfferInfo& offer = Offer();
    Offer_Reward1* panel = OpenSpin(offer);
    ASSERT_NE(panel->BestPrize(), nullptr);
    EXPECT_EQ(panel->BestPrize()->rewardType, OfferRewardType::Part);
    // Slot 0 holds coins, so the first part is the one on slot 1.
    EXPECT_EQ(panel->BestPrize()->value, offer.items[1].rewards[0].value);
    // Every part becomes a booster, which leaves coins as the only candidates. The panel is then
    // opened again on the changed record.
    for (auto& item : offer.items)
        if (item.rewards[0].rewardType == OfferRewardType::Part) item.rewards[0] = RewardRules::Entry(OfferRewardType::Booster, "HP");
    panel = OpenSpin(offer);
    ASSERT_NE(panel->BestPrize(), nullptr);
    EXPECT_EQ(panel->BestPrize()->value, "100");
}

} // namespace
} // namespace economytest
