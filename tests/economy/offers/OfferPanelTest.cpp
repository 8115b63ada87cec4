/*
 * Checks how an offer popup pays out: the grant routine of its panels, the popup's layout choice,
 * closing and pre-show check, and the pack of the day sold for rewarded ads. Grants are measured
 * as the difference of two ledger snapshots around a call or tap. For packs, OpenPack first
 * prepares the config, catalogue, remote price and save index, then opens the panel; a watched ad
 * raises a counter in the record until it reaches the price and the pack is claimed. Tests that
 * subscribe to hub events reset them at the end, since the handlers refer to local variables.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/EconomyHubEvents.h"
#include "economy/offers/MainOffer.h"
#include "economy/offers/Offer_Reward4.h"
#include "economy/offers/Offer_Reward6.h"
#include "economy/offers/Offer_Reward7.h"
#include "economy/offers/OfferTime.h"
#include "economy/rewards/RewardConfirmPopup.h"
#include "economy/rewards/RewardRules.h"
#include "economy/offers/OfferTestEnv.h"
#include "services/remote/GameRemoteConfigSingleton.h"

namespace economytest {
namespace {

using kftest::Ledger;
using kftest::LedgerDelta;


class OfferPanelTest : public OfferTest {};

// ---- the grant routine -------------------------------------------------------------------------------------

TEST_F(OfferPanelTest, TheGrantRoutineGivesEachKindItsOwnWay) {
    OfferPopup* popup = OpenOffer(LevelOffer(PopupType::REWARD));
    BaseOfferUI* panel = popup->ShownPanel();
    ASSERT_NE(panel, nullptr);
    const int hero = 3;
    std::vector<int> heroParts;
    // Parts already unlocked are left out because the ledger difference would not show them.
    for (const auto& p : ConfigDataManager::configCharacters->parts)
        if (p.characterId == hero && !RewardRules::HasUnlockedPart(p.partId)) heroParts.push_back(p.partId);
    Own(heroParts.front()); // an owned part of the hero is unlocked again, harmlessly
    // The owned part still belongs to the hero but leaves the expected list, as unlocking it again
    // changes nothing in the ledger.
    heroParts.erase(heroParts.begin());
    int granted = 0;
    EconomyHubEvents::PartsGranted.Add([&] { ++granted; });
    const Ledger before = Ledger::Take();
    panel->ApplyReward({E(OfferRewardType::Coin, "250"), E(OfferRewardType::Part, "40"), E(OfferRewardType::Booster, "HP"),
                        E(OfferRewardType::Booster, "XP"), E(OfferRewardType::Char, std::to_string(hero)),
                        E(OfferRewardType::Ads, "1")},
                       eUnlockType::Ads);
    std::vector<int> unlocked = heroParts;
    unlocked.push_back(40);
    std::sort(unlocked.begin(), unlocked.end());
    // The XP booster and the Ads entry leave no trace here: six entries give the coins, one HP
    // booster and the parts.
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Coins(250).Booster(0, 1).Unlocked(unlocked));
    // The hero entry comes after part 40, so 40 still being last shows that the hero's parts are
    // not appended to this list.
    EXPECT_EQ(record->listPartStoryInfo().back().partId, 40);
    // One event for the hero, not one for each of its parts.
    EXPECT_EQ(Tracked("UNLOCK_CHARACTER").size(), 1u);
    EXPECT_EQ(granted, 0) << "the hub's list reloads only when the hub is open";
    EconomyHubEvents::ResetForTests();
}

TEST_F(OfferPanelTest, WithConfirmationsEachEntryWaitsForItsPopupToClose) {
    OfferPopup* popup = OpenOffer(LevelOffer(PopupType::REWARD));
    BaseOfferUI* panel = popup->ShownPanel();
    panel->isUseConfirmPopup = true;
    const Ledger before = Ledger::Take();
    panel->ApplyReward({E(OfferRewardType::Part, "40"), E(OfferRewardType::Booster, "DMG"), E(OfferRewardType::Part, "41")},
                       eUnlockType::Free);
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Unlocked({40})) << "one entry, then its confirmation";
    // Each turn closes one confirmation, which lets the next entry be granted and its own popup
    // open; after the third there is nothing left to grant. The waits give a popup time to open
    // before the tap and to close after it.
    for (int shown = 1; shown <= 3; ++shown) {
        auto* confirm = dynamic_cast<RewardConfirmPopup*>(KFramework::CanvasManager::IsSpecificUIShown(RewardConfirmPopup::Identifier));
        ASSERT_NE(confirm, nullptr) << shown;
        RunSeconds(0.3);
        Tap(confirm->buttonGet);
        RunSeconds(0.1);
    }
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Booster(1, 1).Unlocked({40, 41}));
    EXPECT_FALSE(IsOpen(RewardConfirmPopup::Identifier));
}

// ---- the popup and its check -------------------------------------------------------------------------------

TEST_F(OfferPanelTest, ALayoutWithoutAPanelShowsNothingAndSaysSo) {
    // A copy, so the changed layout does not reach the loaded table.
    LevelOfferInfo offer = LevelOffer(PopupType::REWARD);
    offer.popupType = PopupType::REWARD_5;
    OfferPopup* popup = OpenOffer(offer);
    EXPECT_TRUE(popup->isNotFoundPopup());
    EXPECT_EQ(popup->ShownPanel(), nullptr);
    for (const auto& panel : popup->REWARD) EXPECT_FALSE(Shown(panel));
    offer.popupType = PopupType::REWARD;
    popup = OpenOffer(offer);
    EXPECT_FALSE(popup->isNotFoundPopup());
}

TEST_F(OfferPanelTest, ClosingTwiceClosesOnceAndRunsTheOpenersActionOnce) {
    int done = 0;
    OfferPopup* popup = OpenOffer(LevelOffer(PopupType::REWARD), [&] { ++done; });
    Tap(popup->ShownPanel()->buttonClose);
    // The second tap comes before the frames in which the close finishes; it must not start
    // another close or run the opener's action again.
    Tap(popup->ShownPanel()->buttonClose);
    RunSeconds(0.5);
    EXPECT_FALSE(IsOpen(OfferPopup::Identifier));
    EXPECT_EQ(done, 1);
}

TEST_F(OfferPanelTest, ThePreShowCheckSwapsOwnedPartPrizesInTheRecordItself) {
    LevelOfferInfo& offer = LevelOffer(PopupType::REWARD);
    // A reference into the table, so a swap done by the check is visible through it.
    OfferRewardInfoItem& prize = offer.items[1].rewards[0];
    ASSERT_EQ(prize.rewardType, OfferRewardType::Part);
    const std::string was = prize.value;
    EXPECT_TRUE(OfferPopup::CheckCanShowPopup(offer));
    EXPECT_EQ(prize.value, was) << "a part not owned stays";
    Own(prize.intValue());
    EXPECT_TRUE(OfferPopup::CheckCanShowPopup(offer));
    EXPECT_NE(prize.value, was);
    EXPECT_FALSE(RewardRules::HasUnlockedPart(prize.intValue()));
    // Nothing left to buy: the offer is not shown.
    for (const ConfigPart* p : ConfigDataManager::configCharacters->GetListPartsToBuy()) Own(p->partId);
    // The parts that were for sale are all owned now, so no replacement is left for the prize.
    EXPECT_FALSE(OfferPopup::CheckCanShowPopup(offer));
}

// ---- the pack of the day -----------------------------------------------------------------------------------

class PackPanelTest : public OfferPanelTest {
protected:
    // The main offer of a layout, today's pack of its cycle sold for `price` rewarded ads.
    OfferTime* OpenPack(int price, PopupType layout = PopupType::REWARD_7) {
        // Must stay a reference into configOfferMain, because the save index is worked out further
        // down from its address: the third record gives index 2.
        LevelOfferInfo& offer = MainOfferRow(layout);
        auto& cycle = ConfigDataManager::configShowOffer->GetRecord(offer.level)->listOfferInfo;
        cycle[size_t(daily->dayOfferPack())].canShowPriceAds = true;
        packName = MainOffer::DayPack(offer.level)->packageName;
        auto packs = ShopPackCatalogue::I()->Packs();
        for (auto& p : packs)
            if (p.packageName == packName) p.priceAds = price;
        ShopPackCatalogue::I()->SetPacks(packs);
        // The price is kept in two places, the catalogue and the remote config, and both are set
        // to the same number here; without a remote entry the pack cannot be claimed.
        GameRemoteConfigSingleton::I()->AdsPackPrice = std::map<std::string, int>{{packName, price}};
        record->Data().offerMainSave.index = int(&offer - ConfigDataManager::configOfferMain->records.data());
        return PanelOf<OfferTime>(OpenOffer(offer));
    }
    std::string packName;
};

TEST_F(PackPanelTest, ThePriceReadsFreeAndTheAdsWatchedOutOfThePrice) {
    OfferTime* panel = OpenPack(1);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->canShowAdsPack());
    EXPECT_EQ(panel->textPriceAds->text, "FREE");
    panel = OpenPack(5);
    record->OnWatchAdsPromoPack(packName);
    record->OnWatchAdsPromoPack(packName);
    // The two ads were added to the record directly, not through the panel, so the label has to be
    // refreshed by hand before it reads 2 of 5.
    panel->UpdatePriceText();
    EXPECT_EQ(panel->textPriceAds->text, "FREE 2/5");
}

TEST_F(PackPanelTest, AdsBelowThePriceClaimNothingAndTheAdAtThePriceClaimsThePackOnce) {
    OfferTime* panel = OpenPack(3);
    int ended = 0;
    EconomyHubEvents::MainOfferEnded.Add([&] { ++ended; });
    const Ledger before = Ledger::Take();
    Tap(panel->buttonBuyAds);
    Tap(panel->buttonBuyAds);
    EXPECT_TRUE((Ledger::Take() - before).Empty());
    EXPECT_EQ(panel->textPriceAds->text, "FREE 2/3");
    Tap(panel->buttonBuyAds);
    // The pack's contents come from the loaded table, so the test keeps what was granted and later
    // checks that the total is still the same.
    const LedgerDelta got = Ledger::Take() - before;
    EXPECT_FALSE(got.Empty()) << "the pack's contents";
    EXPECT_EQ(record->GetPurchaseTime(packName), 1);
    EXPECT_FALSE(Shown(panel->buttonBuyAds));
    // Claiming the pack also ends the main offer.
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(Tracked("SHOP").size(), 1u);
    RunSeconds(0.5);
    auto* popup = dynamic_cast<OfferPopup*>(KFramework::CanvasManager::GetMenu(OfferPopup::Identifier));
    EXPECT_TRUE(Shown(popup->Reward_Claim)) << "the claim strip shows what the pack gave";
    // A late second ad outcome finds the pack claimed.
    panel->OnBuyAds();
    EXPECT_EQ(Ledger::Take() - before, got);
    EconomyHubEvents::ResetForTests();
}

TEST_F(PackPanelTest, AMissedAdChangesNothing) {
    OfferTime* panel = OpenPack(1);
    adOutcomes = {GameAds::RewardedOutcome::Closed, GameAds::RewardedOutcome::Unavailable};
    const Ledger before = Ledger::Take();
    Tap(panel->buttonBuyAds);
    Tap(panel->buttonBuyAds);
    EXPECT_TRUE((Ledger::Take() - before).Empty());
    EXPECT_EQ(record->GetAdsPromoPackWatched(packName), 0);
}

TEST_F(PackPanelTest, AnUnknownOrUnpricedPackIsNeverClaimed) {
    OfferTime* panel = OpenPack(1);
    // Emptied after the panel has opened with a price of 1, so the price must be looked up again
    // when the ad has been watched.
    GameRemoteConfigSingleton::I()->AdsPackPrice = std::map<std::string, int>{};
    const Ledger before = Ledger::Take();
    Tap(panel->buttonBuyAds);
    EXPECT_TRUE((Ledger::Take() - before).Empty());
    EXPECT_FALSE(record->ClaimAdsPromoPack("no such pack", "Popup/OfferPopup"));
}

TEST_F(PackPanelTest, ALayoutWithFewerItemsThanGroupsHidesTheExtraGroups) {
    LevelOfferInfo& offer = MainOfferRow(PopupType::REWARD_7);
    // Shortened before opening, since OpenPack finds the same REWARD_7 record and the panel fills
    // its groups from it.
    offer.items.resize(2);
    OfferTime* panel = OpenPack(1);
    EXPECT_EQ(panel->rewards.size(), 2u);
    EXPECT_TRUE(Shown(panel->RewardGroup[0]));
    EXPECT_TRUE(Shown(panel->RewardGroup[1]));
    EXPECT_FALSE(Shown(panel->RewardGroup[2]));
}

TEST_F(PackPanelTest, TheTryOnAdAsksTheHubToTryThePartAndClosesThePanel) {
    std::vector<int> tried;
    EconomyHubEvents::TryOnPart.Add([&](int id) { tried.push_back(id); });
    auto* panel = dynamic_cast<Offer_Reward6*>(OpenPack(1, PopupType::REWARD_6));
    ASSERT_NE(panel, nullptr);
    Tap(panel->buttonTrial);
    // A static flag, which outlives the panel and is therefore reset at the end.
    EXPECT_TRUE(Offer_Reward6::needDelay);
    ASSERT_EQ(tried.size(), 1u);
    EXPECT_EQ(tried[0], panel->rewards.front().intValue());
    RunSeconds(1.0);
    EXPECT_FALSE(IsOpen(OfferPopup::Identifier));
    EconomyHubEvents::ResetForTests();
    Offer_Reward6::ResetForTests();
}

} // namespace
} // namespace economytest
