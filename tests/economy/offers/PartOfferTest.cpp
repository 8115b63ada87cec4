/*
 * Checks the part shop panel, whose slots sell a part for coins or for a rewarded ad and whose
 * board gives coins for an ad. A test sets up three slots in a loaded offer record, opens the
 * panel on it, taps or calls a slot and compares ledger snapshots. A sale takes the price, unlocks
 * the part, puts it on the current character and also marks as sold another slot with the same
 * part. Direct calls of OnCoin, OnAds and OnGetCoins go round the buttons to show that the slot or
 * board itself refuses a repeat.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/offers/OfferTestEnv.h"
#include "economy/offers/Offer_PartOfferUI.h"
#include "economy/rewards/RewardRules.h"
#include "economy/shop/NotCoinPopup.h"
#include "engine/core/Random.h"

namespace economytest {
namespace {

using kftest::Ledger;
using kftest::LedgerDelta;

OfferRewardInfo Item(std::vector<OfferRewardInfoItem> entries) {
    OfferRewardInfo item;
    item.rewards = std::move(entries);
    return item;
}

class PartOfferTest : public OfferTest {
protected:
    // part 20 (a right hand, +5 % damage) for 900 coins; part 2 (a right hand) with an alternative, for an ad;
    // part 24 (a body) for 1200 coins.
    LevelOfferInfo& Offer() {
        LevelOfferInfo& offer = LevelOffer(PopupType::PART_OFFER);
        // The first entry is the part and the last one the price; with three entries the middle
        // one is an alternative that does not count for the price. So slot 1 costs an ad, not 500
        // coins.
        offer.items = {Item({E(OfferRewardType::Part, "20"), E(OfferRewardType::Coin, "900")}),
                       Item({E(OfferRewardType::Part, "2"), E(OfferRewardType::Coin, "500"), E(OfferRewardType::Ads, "1")}),
                       Item({E(OfferRewardType::Part, "24"), E(OfferRewardType::Coin, "1200")})};
        return offer;
    }
    Offer_PartOfferUI* OpenShop(LevelOfferInfo& offer) { return PanelOf<Offer_PartOfferUI>(OpenOffer(offer)); }
    // Sets an exact balance by adding the difference: from 200 to 900 it adds 700, and a lower
    // target gives a negative amount. Call it before taking the snapshot, or the change shows up
    // in the delta.
    void SetCoins(int coins) { record->AddSoftCurrency(coins - record->GetSoftCurrency(), "test", false); }
    static OfferPartShopItem* Slot(Offer_PartOfferUI* panel, size_t i) { return panel->offerPartShopItem[i].Get(); }
    void SetUp() override {
        OfferTest::SetUp();
        // An owned part would be replaced when the panel opens, so the fixed ids in the tests hold
        // only while these are locked. A failed assertion here keeps the test body from running.
        for (int id : {2, 20, 24}) ASSERT_FALSE(RewardRules::HasUnlockedPart(id)) << id;
    }
};

TEST_F(PartOfferTest, EachSlotIsPricedByItsEntryCount) {
    Offer_PartOfferUI* panel = OpenShop(Offer());
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(Shown(Slot(panel, 0)->buttonCoin));
    EXPECT_FALSE(Shown(Slot(panel, 0)->buttonAds));
    EXPECT_EQ(Slot(panel, 0)->textCoinPrice->text, "900");
    EXPECT_EQ(Slot(panel, 0)->_price, 900);
    EXPECT_FALSE(Shown(Slot(panel, 1)->buttonCoin)) << "[part, alternative, price]: the third entry is the price";
    EXPECT_TRUE(Shown(Slot(panel, 1)->buttonAds));
    EXPECT_EQ(Slot(panel, 2)->_price, 1200);
    EXPECT_EQ(Slot(panel, 0)->textInfo->text, "+5%");
    EXPECT_TRUE(Shown(Slot(panel, 0)->textInfo->GetGameObject()->Parent()));
    EXPECT_FALSE(Shown(Slot(panel, 2)->textInfo->GetGameObject()->Parent())) << "no bonus: no badge";
}

TEST_F(PartOfferTest, TheBonusReadsInTheEnginesSevenDigitFloatText) {
    // 0.15f is slightly above 0.15, so a hundred times it is a little over 15; rounding to seven
    // digits removes the excess and leaves 15.
    EXPECT_EQ(OfferPartShopItem::BonusText(0.15f), "+15%");
    EXPECT_EQ(OfferPartShopItem::BonusText(0.05f), "+5%");
    EXPECT_EQ(OfferPartShopItem::BonusText(0.075f), "+7.5%");
    EXPECT_EQ(OfferPartShopItem::BonusText(0.0f), "+0%");
}

TEST_F(PartOfferTest, ExactCoinsBuyThePartAndPutItOnWithItsLeftTwin) {
    Offer_PartOfferUI* panel = OpenShop(Offer());
    SetCoins(900);
    const Ledger before = Ledger::Take();
    Tap(Slot(panel, 0)->buttonCoin);
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Coins(-900).Unlocked({20}));
    EXPECT_EQ(record->GetSoftCurrency(), 0);
    EXPECT_TRUE(Slot(panel, 0)->Sold());
    EXPECT_EQ(record->CurrentCharacter()->PartId(ePartType::R_Hand), 20);
    // The left twin has the id after the right hand's, here 20 and 21. It is worn without
    // appearing among the newly unlocked parts.
    EXPECT_EQ(record->CurrentCharacter()->PartId(ePartType::L_Hand), 21);
    EXPECT_TRUE(record->DataChanged());
    Tap(Slot(panel, 0)->buttonCoin); // sold: its button is gone and a call does nothing
    Slot(panel, 0)->OnCoin();
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Coins(-900).Unlocked({20}));
}

TEST_F(PartOfferTest, OneCoinShortSpendsNothingAndOffersFreeCoins) {
    Offer_PartOfferUI* panel = OpenShop(Offer());
    SetCoins(899);
    const Ledger before = Ledger::Take();
    Tap(Slot(panel, 0)->buttonCoin);
    EXPECT_TRUE((Ledger::Take() - before).Empty());
    EXPECT_FALSE(Slot(panel, 0)->Sold());
    RunSeconds(0.3);
    EXPECT_TRUE(IsOpen(NotCoinPopup::Identifier));
}

TEST_F(PartOfferTest, AnAdSlotUnlocksForAWatchedAdOnlyAndOnce) {
    Offer_PartOfferUI* panel = OpenShop(Offer());
    adOutcomes = {GameAds::RewardedOutcome::Closed, GameAds::RewardedOutcome::Unavailable};
    const Ledger before = Ledger::Take();
    Tap(Slot(panel, 1)->buttonAds);
    Tap(Slot(panel, 1)->buttonAds);
    EXPECT_TRUE((Ledger::Take() - before).Empty());
    Tap(Slot(panel, 1)->buttonAds);
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Unlocked({2}));
    EXPECT_EQ(record->CurrentCharacter()->PartId(ePartType::L_Hand), 3);
    Slot(panel, 1)->OnAds();
    EXPECT_EQ(adRequests.size(), 3u) << "a sold slot asks for no ad";
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Unlocked({2}));
}

TEST_F(PartOfferTest, AnOwnedPartIsReplacedOnTheSlotsCopyNotInTheTable) {
    Own(20);
    LevelOfferInfo& offer = Offer();
    Offer_PartOfferUI* panel = OpenShop(offer);
    const std::vector<const ConfigPart*> toBuy = ConfigDataManager::configCharacters->GetListPartsToBuy();
    ASSERT_FALSE(toBuy.empty());
    // The slot takes the first part still for sale and keeps its price of 900. The list is read
    // after opening, with nothing bought in between, so test and slot see the same first part.
    EXPECT_EQ(Slot(panel, 0)->_reward.intValue(), toBuy[0]->partId);
    EXPECT_EQ(offer.items[0].rewards[0].value, "20") << "the table keeps its record";
    SetCoins(900);
    const Ledger before = Ledger::Take();
    Tap(Slot(panel, 0)->buttonCoin);
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Coins(-900).Unlocked({toBuy[0]->partId}));
}

TEST_F(PartOfferTest, TwoSlotsSellingOnePartAreBothSoldByOneBuy) {
    LevelOfferInfo& offer = Offer();
    offer.items[2] = Item({E(OfferRewardType::Part, "20"), E(OfferRewardType::Coin, "1200")});
    Offer_PartOfferUI* panel = OpenShop(offer);
    // Enough for both slots (1200 + 900 = 2100), so the missing second charge is due to the slot
    // being sold, not to a lack of coins.
    SetCoins(5000);
    const Ledger before = Ledger::Take();
    Tap(Slot(panel, 2)->buttonCoin);
    EXPECT_TRUE(Slot(panel, 0)->Sold());
    EXPECT_TRUE(Slot(panel, 2)->Sold());
    Tap(Slot(panel, 0)->buttonCoin);
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Coins(-1200).Unlocked({20}));
}

TEST_F(PartOfferTest, ASlotOfOneEntryOrANonPartPrizeSellsNothingAndAnUnknownPartSpendsNothing) {
    LevelOfferInfo& offer = Offer();
    offer.items[0] = Item({E(OfferRewardType::Part, "20")});
    offer.items[1] = Item({E(OfferRewardType::Coin, "300"), E(OfferRewardType::Coin, "900")});
    offer.items[2] = Item({E(OfferRewardType::Part, "99999"), E(OfferRewardType::Coin, "100")});
    Offer_PartOfferUI* panel = OpenShop(offer);
    // Slot 0 has no price entry and slot 1 offers coins instead of a part, so neither gets a
    // button.
    for (size_t i : {0u, 1u}) {
        EXPECT_FALSE(Shown(Slot(panel, i)->buttonCoin)) << i;
        EXPECT_FALSE(Shown(Slot(panel, i)->buttonAds)) << i;
    }
    // 5000 covers the price of 100, so the refusal is due to the part id alone.
    SetCoins(5000);
    const Ledger before = Ledger::Take();
    Slot(panel, 2)->OnCoin();
    EXPECT_TRUE((Ledger::Take() - before).Empty()) << "coins are spent only on a part of the table";
}

TEST_F(PartOfferTest, TheBoardGivesItsCoinsForOneAdWhileACoinSlotShows) {
    // A fixed seed makes the drawn amount repeatable; the checks accept 100, 200, 300, 400 or 500.
    engine::Random::Global().Seed(3);
    Offer_PartOfferUI* panel = OpenShop(Offer());
    ASSERT_TRUE(panel->BoardShown());
    EXPECT_GE(panel->amount, 100);
    EXPECT_LE(panel->amount, 500);
    EXPECT_EQ(panel->amount % 100, 0);
    EXPECT_EQ(panel->textCoinAds->text, "+" + std::to_string(panel->amount));
    const int amount = panel->amount;
    const Ledger before = Ledger::Take();
    Tap(panel->buttonGet);
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Coins(amount));
    EXPECT_FALSE(panel->BoardShown());
    Settle();
    panel->OnGetCoins(); // the board gives once per showing
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Coins(amount));

    // Every slot sold for ads: no board.
    LevelOfferInfo& offer = Offer();
    // Two entries with Ads in the price position, so none of the slots has a coin button.
    for (auto& item : offer.items) item = Item({E(OfferRewardType::Part, "2"), E(OfferRewardType::Ads, "1")});
    panel = OpenShop(offer);
    EXPECT_FALSE(panel->BoardShown());
}

} // namespace
} // namespace economytest
