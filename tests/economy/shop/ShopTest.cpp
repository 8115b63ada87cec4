/*
 * Drives the shop, the free coin popup and the pack showcase through their buttons and checks the
 * coins, the visible parts and the moment at which each runs its closing action. Coins come from
 * rewarded ads: a tap takes the next outcome from the shared list, a watched ad pays at once, and
 * a reward popup then shows the coins and has to be closed before the next tap. The first payout
 * carries a bonus that later ones lack, even after the popup is opened again, so the order of the
 * steps within a test matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/offers/OfferTestEnv.h"
#include "economy/rewards/RewardPopup.h"
#include "economy/shop/IAPPackPopup.h"
#include "economy/shop/NotCoinPopup.h"
#include "economy/shop/ShopPopup.h"
#include "engine/core/Random.h"

namespace economytest {
namespace {

using kftest::Ledger;
using kftest::LedgerDelta;

class ShopTest : public OfferTest {
protected:
    // Finds the ad-paid item by its flag and not by its position, skipping empty entries. Null if
    // the shop has none.
    ShopGoldItem* FreeGold(ShopPopup* shop) {
        for (const auto& item : shop->arrayGoldItem)
            if (item && item->isFreeGold) return item.Get();
        return nullptr;
    }
    // Lets the reward popup that shows the free coins close.
    void CloseRewardPopup() {
        RunSeconds(0.3);
        // If no reward popup is up, the cast gives null and the tap is skipped, but the waiting
        // below still runs.
        if (auto* popup = dynamic_cast<RewardPopup*>(KFramework::CanvasManager::IsSpecificUIShown("Popup/RewardPopup")))
            Tap(popup->buttonContinue);
        Settle();
        RunSeconds(1.0);
    }
};

TEST_F(ShopTest, TheTabsSwitchPagesAndThePlusButtonShowsOnThePackTabOnly) {
    ShopPopup* shop = Open<ShopPopup>(ShopPopup::Identifier);
    ASSERT_NE(shop, nullptr);
    // Index 0 is the pack tab and index 1 the gold tab, for the buttons and for the page holders
    // alike.
    ASSERT_EQ(shop->arrayButtonTap.size(), 2u);
    EXPECT_EQ(shop->ShownTab(), eShopType::Pack);
    ASSERT_TRUE(shop->topBar && shop->topBar->buttonPlus);
    EXPECT_TRUE(Shown(shop->topBar->buttonPlus));
    EXPECT_FALSE(shop->arrayButtonTap[0]->IsInteractable()) << "the shown tab's button is off";
    Tap(shop->arrayButtonTap[1]);
    RunSeconds(0.3);
    EXPECT_EQ(shop->ShownTab(), eShopType::Gold);
    EXPECT_FALSE(Shown(shop->topBar->buttonPlus));
    EXPECT_FLOAT_EQ(shop->arrayCanvasHolder[1]->alpha, 1.0f);
    EXPECT_FLOAT_EQ(shop->arrayCanvasHolder[0]->alpha, 0.0f);
    // The hidden page is only transparent and still in place, so it must also stop taking taps, or
    // it could catch those meant for the shown page.
    EXPECT_FALSE(shop->arrayCanvasHolder[0]->blocksRaycasts);
    Tap(shop->arrayButtonTap[0]);
    RunSeconds(0.3);
    EXPECT_TRUE(Shown(shop->topBar->buttonPlus));
}

TEST_F(ShopTest, NoShopItemSellsForMoneyAndEveryItemReadsItsPack) {
    ShopPopup* shop = Open<ShopPopup>(ShopPopup::Identifier);
    ASSERT_FALSE(shop->arrayPackItem.empty());
    for (const auto& item : shop->arrayPackItem) {
        ASSERT_NE(item->packageInfo(), nullptr) << item->packageName;
        EXPECT_TRUE(Shown(item));
        // The packs offer no way to buy at all; among the gold items only the free one has a
        // button.
        EXPECT_FALSE(Shown(item->buttonAds)) << item->packageName;
        EXPECT_EQ(item->textAmountBonus->text, std::to_string(item->packageInfo()->bonus._Amount));
    }
    for (const auto& item : shop->arrayGoldItem) {
        ASSERT_NE(item->packageInfo(), nullptr) << item->packageName;
        EXPECT_EQ(Shown(item->buttonAds), item->isFreeGold) << item->packageName;
    }
    EXPECT_EQ(FreeGold(shop)->totalAmount(), ShopGoldItem::FreeCoins);
}

TEST_F(ShopTest, APackMissingFromTheListHidesItsItemWithAnError) {
    ShopPopup* shop = Open<ShopPopup>(ShopPopup::Identifier);
    ShopPackItem* item = shop->arrayPackItem[0].Get();
    // Changes this item alone and fills it again, which forces the failing lookup without touching
    // the pack list.
    item->packageName = "no such pack";
    engine::LogCapture log;
    item->SetData();
    EXPECT_FALSE(Shown(item->GetGameObject()));
    EXPECT_TRUE(log.Contains("no pack 'no such pack'"));
}

TEST_F(ShopTest, TheFreeGoldGivesEightyOnTheFirstAdThenFifty) {
    ShopPopup* shop = Open<ShopPopup>(ShopPopup::Identifier);
    Tap(shop->arrayButtonTap[1]);
    ShopGoldItem* gold = FreeGold(shop);
    ASSERT_NE(gold, nullptr);
    // The bonus mark is on only while the first, larger payout is still to come. It goes off as
    // soon as that is paid, before the reward popup closes.
    EXPECT_TRUE(Shown(gold->areaBonus));
    Ledger before = Ledger::Take();
    Tap(gold->buttonAds);
    // Paid right at the tap: 80 the first time, which is the usual 50 and a bonus of 30.
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Coins(80));
    EXPECT_FALSE(Shown(gold->areaBonus));
    CloseRewardPopup();
    before = Ledger::Take();
    Tap(gold->buttonAds);
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Coins(50));
    CloseRewardPopup();
    // One outcome for each of the two taps below: an ad closed early and an ad that is not
    // available.
    adOutcomes = {GameAds::RewardedOutcome::Closed, GameAds::RewardedOutcome::Unavailable};
    before = Ledger::Take();
    Tap(gold->buttonAds);
    Tap(gold->buttonAds);
    EXPECT_TRUE((Ledger::Take() - before).Empty()) << "a missed ad adds nothing";
}

TEST_F(ShopTest, TheShopRunsItsActionBeforeItPopsAndOnlyOnce) {
    std::vector<std::string> order;
    // The action notes if the shop is still open when it runs, so one entry in the list proves
    // both the order and the single run.
    ShopPopup* shop = Open<ShopPopup>(ShopPopup::Identifier, KFramework::InitParams{KFramework::UIAction([&] {
                                          order.push_back(IsOpen(ShopPopup::Identifier) ? "action, shop open" : "action, shop gone");
                                      })});
    Tap(shop->buttonClose);
    // A second tap during the closing must not run the action again.
    Tap(shop->buttonClose);
    RunSeconds(1.0);
    EXPECT_EQ(order, (std::vector<std::string>{"action, shop open"}));
    EXPECT_FALSE(IsOpen(ShopPopup::Identifier));
}

TEST_F(ShopTest, TheFreeCoinPopupGivesEightyThenFiftyAndItsBackKeyIsNoThanks) {
    int done = 0;
    NotCoinPopup* popup = Open<NotCoinPopup>(NotCoinPopup::Identifier, KFramework::InitParams{KFramework::UIAction([&] { ++done; })});
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Shown(popup->areaBonus));
    // The two texts add up to the first payout: 50 and 30 make the 80 checked below.
    EXPECT_EQ(popup->textReward->text, "50");
    EXPECT_EQ(popup->textBonus->text, "30");
    Ledger before = Ledger::Take();
    Tap(popup->buttonRewardAds);
    popup->OnRewardAds(); // a second outcome within the closing gives nothing
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Coins(80));
    CloseRewardPopup();
    // The free coin popup closes by itself after the payout, without a tap on its own buttons.
    EXPECT_FALSE(IsOpen(NotCoinPopup::Identifier));
    EXPECT_EQ(done, 1);

    // A new opening, yet the bonus is gone: that it was paid is remembered outside the popup.
    popup = Open<NotCoinPopup>(NotCoinPopup::Identifier, KFramework::InitParams{KFramework::UIAction([&] { ++done; })});
    EXPECT_FALSE(Shown(popup->areaBonus));
    before = Ledger::Take();
    Tap(popup->buttonRewardAds);
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Coins(50));
    CloseRewardPopup();
    EXPECT_EQ(done, 2);

    popup = Open<NotCoinPopup>(NotCoinPopup::Identifier, KFramework::InitParams{KFramework::UIAction([&] { ++done; })});
    before = Ledger::Take();
    // Leaving by the back key still runs the action, so the counter reaches 3, one for each
    // opening, but no coins are added.
    PressKey(engine::ui::Key::Escape);
    RunSeconds(1.0);
    EXPECT_FALSE(IsOpen(NotCoinPopup::Identifier));
    EXPECT_EQ(done, 3);
    EXPECT_TRUE((Ledger::Take() - before).Empty());
}

TEST_F(ShopTest, TheShowcaseBrowsesRoundTheListAndRunsItsActionAfterClosing) {
    const auto& names = GlobalInfo::listPackageName;
    ASSERT_EQ(names.size(), 6u);
    // The first pack: a draw of -1 or 0 is the first name, so it comes twice as often.
    EXPECT_EQ(IAPPackPopup::FirstPack(-1, 6), 0);
    EXPECT_EQ(IAPPackPopup::FirstPack(0, 6), 0);
    EXPECT_EQ(IAPPackPopup::FirstPack(5, 6), 5);
    // An empty list also gives index 0 and not a negative one.
    EXPECT_EQ(IAPPackPopup::FirstPack(0, 0), 0);

    std::vector<std::string> order;
    IAPPackPopup* showcase = Open<IAPPackPopup>(IAPPackPopup::Identifier, KFramework::InitParams{KFramework::UIAction([&] {
                                                    order.push_back(IsOpen(IAPPackPopup::Identifier) ? "open" : "gone");
                                                })});
    ASSERT_NE(showcase, nullptr);
    EXPECT_FALSE(Shown(showcase->buttonAds)) << "no pack is sold for money";
    ASSERT_NE(showcase->packageInfo(), nullptr);
    showcase->OnPrevious();
    // The starting pack is drawn at random, so the index is noted here, after one step back, and
    // compared with itself after a full round of six taps.
    const int at = showcase->mIndexPack;
    for (size_t i = 0; i < names.size(); ++i) Tap(showcase->buttonArrowNext);
    EXPECT_EQ(showcase->mIndexPack, at) << "round the list";
    while (showcase->mIndexPack != 0) Tap(showcase->buttonArrowNext);
    // The loop above has stopped at index 0, so one step back has to wrap to the last of the six
    // names.
    Tap(showcase->buttonArrowPrevious);
    EXPECT_EQ(showcase->packageName(), names.back()) << "before the first comes the last";
    RunSeconds(0.3);
    EXPECT_EQ(showcase->textAmountBonus->text, "+" + std::to_string(showcase->packageInfo()->bonus._Amount));
    Tap(showcase->buttonClose);
    Tap(showcase->buttonClose);
    RunSeconds(1.0);
    // The reverse of the shop: here the action runs after the popup has gone. A single entry shows
    // that the second tap on close added no run.
    EXPECT_EQ(order, (std::vector<std::string>{"gone"}));
}

} // namespace
} // namespace economytest
