/*
 * Checks how the hub shows the economy and passes the player's actions on to it: the coin bar, the
 * daily dots, the fight gift behind a rewarded ad, the limited offer, and the parts tried on or
 * won. Most tests write the save first and then reopen the hub, since the hub takes up the new
 * state when it opens. After that they press a button or fire an economy event and look at the
 * widgets, and the gift tests compare ledger snapshots taken before and after. Ads are answered by
 * a scripted outcome that stays set until it is replaced or the test is torn down.
 */
#include <gtest/gtest.h>

#include <string>

#include "HubTestEnv.h"
#include "data/tables/ConfigDataManager.h"
#include "economy/DailyRewardManager.h"
#include "economy/EconomyHubEvents.h"
#include "economy/offers/MainOffer.h"
#include "economy/offers/Offer_Reward6.h"
#include "services/GameAds.h"
#include "support/Ledger.h"

using namespace hubtest;
using kftest::Ledger;
using kftest::LedgerDelta;

namespace {

// The hub as the booted game builds it, with the economy's widgets in its holders.
class HubEconomyTest : public HubTest {
protected:
    void TearDown() override {
        // The script is static state of GameAds and would outlive the fixture, so it is taken away
        // before the hub goes down. Otherwise the next test's ads would still get this test's
        // outcome.
        GameAds::SetRewardedScript(nullptr);
        HubTest::TearDown();
    }
    static void Ads(GameAds::RewardedOutcome outcome) {
        // The outcome is captured by value because the script runs when an ad is asked for, long
        // after this call has returned.
        GameAds::SetRewardedScript([outcome](const std::string&, const std::string&) { return outcome; });
    }
    // The red dot of a hub button (its nested widget's "Dot").
    bool DotOn(const engine::Ref<engine::ui::Button>& button) const {
        // A missing button or dot reads as off, and so does a dot whose parent is inactive, since
        // the whole hierarchy is asked.
        engine::GameObject* dot = button ? button->GetGameObject()->Find("Notify/Dot") : nullptr;
        return dot && dot->ActiveInHierarchy();
    }
    // The question mark can never equal a number, so a missing bar or label fails the comparison
    // instead of crashing on a null reference.
    std::string CoinLabel() const { return hub->coinBar && hub->coinBar->textGold ? hub->coinBar->textGold->text : "?"; }
    // The gift of story progress 2 (level 3) is a part; owning it turns the gift into its coins.
    const ConfigFightGiftRecord& GiftOfLevel3() const {
        for (const auto& row : ConfigDataManager::configFightGift->records)
            if (row.level == 3) return row;
        // The method returns a reference into the table and has nothing to return without a
        // matching row. The exception ends the test with this message.
        throw std::runtime_error("no fight gift for level 3");
    }
    // Progress 2 puts level 3 next, the level whose gift the tests read from the table. The chosen
    // opponent is cleared here so that a test can take a non-null one afterwards as the sign that
    // the fight was started. The hub is reopened last, after the save is ready.
    void OfferTheGift() {
        Played(2);
        data->SetCanShowFightGift(true);
        GlobalInfo::currentConfigShowNpc = nullptr;
        Reopen();
        ASSERT_TRUE(Shown(hub->groupOffer));
    }
    void PressGift() {
        hub->fightOfferInfo->GetGameObject()->GetComponent<engine::ui::Button>()->Press();
        engine->RunFrames(2);
    }
};

TEST_F(HubEconomyTest, TheCoinBarIsTheEconomysAndCountsUpToTheBalance) {
    Played(12);
    // Adds the difference to the current balance, so the result is 1234 whatever the save held.
    // From 200 coins, for example, it adds 1034.
    data->AddSoftCurrency(1234 - data->GetSoftCurrency(), "test", false);
    // The hub is shown again (as after a battle): its bar shows the balance at once.
    KFramework::CanvasManager::Pop(EditHeroMenu::Identifier);
    KFramework::CanvasManager::Push(EditHeroMenu::Identifier);
    engine->RunFrames(2);
    ASSERT_EQ(EditHeroMenu::I(), hub);
    ASSERT_NE(hub->coinBar, nullptr);
    EXPECT_EQ(CoinLabel(), "1234");
    EXPECT_EQ(hub->coinBar->nameParentMenu, EditHeroMenu::Identifier);
    data->AddSoftCurrency(100, "test", true);
    // The label counts up over time, so it gets 120 frames, about two seconds, to go from 1234 to
    // 1334 before it is read.
    engine->RunFrames(120);
    EXPECT_EQ(CoinLabel(), "1334");
    // The plus sign is the bar's own, hidden while the shop is open.
    EXPECT_EQ(hub->buttonPlus.Get(), hub->coinBar->buttonPlus->GetGameObject());
}

TEST_F(HubEconomyTest, TheDailyDotsLightWhileSomethingWaitsToBeClaimed) {
    Played(14);
    Reopen();
    ASSERT_TRUE(Shown(hub->buttonDailyReward));
    EXPECT_TRUE(DotOn(hub->buttonDailyReward));
    EXPECT_FALSE(DotOn(hub->buttonDailyTask));
    DailyRewardManager* daily = DailyRewardManager::I();
    // The target comes from the table, so the loop still fills the task exactly if the configured
    // number changes.
    const int target = ConfigDataManager::configDailyTask->records[1].targetPointReward;
    for (int i = 0; i < target; ++i) daily->CounterDailyTask(1);
    EXPECT_TRUE(DotOn(hub->buttonDailyTask));
    daily->ClaimDailyTask(1);
    // The dot is looked at only after the update event, which the test fires by hand because no
    // popup is open to do so. The daily reward below is handled the same way.
    DailyRewardManager::EventUpdateUIDailyTask.Invoke();
    EXPECT_FALSE(DotOn(hub->buttonDailyTask));
    ClaimToday();
    DailyRewardManager::EventUpdateUIDailyReward.Invoke();
    EXPECT_FALSE(DotOn(hub->buttonDailyReward));
}

TEST_F(HubEconomyTest, TheFightGiftShowsTheNextLevelsGiftOrItsCoinsOnceThePartIsOwned) {
    OfferTheGift();
    const ConfigFightGiftRecord& gift = GiftOfLevel3();
    ASSERT_EQ(gift.rewardData._Type, RewardType::PART);
    EXPECT_EQ(hub->fightOfferInfo->rewardData._Type, RewardType::PART);
    EXPECT_TRUE(hub->fightOfferInfo->holderRewardPart->GetGameObject()->ActiveSelf());
    // For a PART reward the _Amount field holds the id of the part, not a quantity. For the coin
    // alternative the same field is the number of coins.
    data->UnlockPart(gift.rewardData._Amount, eUnlockType::Free, "test");
    Reopen();
    EXPECT_EQ(hub->fightOfferInfo->rewardData._Type, gift.rewardDataAlternative._Type);
    EXPECT_EQ(hub->fightOfferInfo->rewardData._Amount, gift.rewardDataAlternative._Amount);
    EXPECT_TRUE(hub->fightOfferInfo->holderRewardCoin->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(hub->fightOfferInfo->holderRewardPart->GetGameObject()->ActiveSelf());
}

TEST_F(HubEconomyTest, AWatchedCoinGiftPaysItsCoinsWithoutAPopupAndStartsTheFight) {
    OfferTheGift();
    const ConfigFightGiftRecord& gift = GiftOfLevel3();
    data->UnlockPart(gift.rewardData._Amount, eUnlockType::Free, "test");
    Reopen();
    Ads(GameAds::RewardedOutcome::Watched);
    // Taken after the part was unlocked and the hub reopened, so the difference below holds only
    // what the watched ad changed: the coins paid and the gift flag switched off. Any other change
    // to the ledger fails the comparison.
    const Ledger before = Ledger::Take();
    PressGift();
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Coins(gift.rewardDataAlternative._Amount).Flags({"-fightGift"}));
    EXPECT_FALSE(KFramework::CanvasManager::IsSpecificUIShown(GlobalInfo::UIRewardPopup));
    EXPECT_NE(GlobalInfo::currentConfigShowNpc, nullptr); // the opponent of the fight was chosen
}

TEST_F(HubEconomyTest, AWatchedPartGiftIsWornWhenItsPopupClosesAndThenTheFightStarts) {
    OfferTheGift();
    const int part = GiftOfLevel3().rewardData._Amount;
    const ConfigPart* row = EditHeroMenu::FindPart(part);
    ASSERT_NE(row, nullptr);
    Ads(GameAds::RewardedOutcome::Watched);
    const Ledger before = Ledger::Take();
    PressGift();
    ASSERT_TRUE(KFramework::CanvasManager::IsSpecificUIShown(GlobalInfo::UIRewardPopup));
    // While the reward popup is up no opponent may be chosen yet. This separates the part gift
    // from the coin gift, which goes to the fight without a popup.
    EXPECT_EQ(GlobalInfo::currentConfigShowNpc, nullptr);
    // The popup goes on by itself; the part's showcase plays, then the fight starts with the part worn.
    engine->RunFrames(60 * 8);
    // The 480 frames above give the popup and the showcase about eight seconds in total. The part
    // is then expected as unlocked in the ledger and, below, as worn in the slot of its own type.
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Unlocked({part}).Flags({"-fightGift"}));
    EXPECT_EQ(data->CurrentCharacter()->partsId[static_cast<size_t>(row->partType)], part);
    EXPECT_NE(GlobalInfo::currentConfigShowNpc, nullptr);
}

TEST_F(HubEconomyTest, AMissedOrUnavailableGiftAdGrantsNothingAndGivesFightAndNoThanksBack) {
    for (GameAds::RewardedOutcome outcome : {GameAds::RewardedOutcome::Closed, GameAds::RewardedOutcome::Unavailable}) {
        // Offered anew for each outcome, which also clears the opponent and reopens the hub, so
        // the second pass does not lean on what the first left behind.
        OfferTheGift();
        Ads(outcome);
        const Ledger before = Ledger::Take();
        PressGift();
        // An unavailable ad first says so in a message; its close is the miss.
        if (auto* message = KFramework::CanvasManager::GetCurrentMenuByLayer(KFramework::eUILayer::Popup))
            if (message->UIIdentifier != EditHeroMenu::Identifier) KFramework::CanvasManager::PopSelf(message, true);
        // Two seconds for FIGHT and No Thanks to come back, as No Thanks is shown with a delay.
        engine->RunFrames(120);
        EXPECT_TRUE((Ledger::Take() - before).Empty()) << static_cast<int>(outcome);
        EXPECT_TRUE(hub->buttonFight->interactable) << static_cast<int>(outcome);
        EXPECT_TRUE(Shown(hub->buttonNoThanks)) << static_cast<int>(outcome);
        EXPECT_EQ(GlobalInfo::currentConfigShowNpc, nullptr) << static_cast<int>(outcome);
    }
}

TEST_F(HubEconomyTest, TheLimitedOfferButtonCountsDownWhileTheOfferRunsAndGoesWhenItsPackIsClaimed) {
    Played(12);
    OfferMainSave& offer = data->Data().offerMainSave;
    offer.index = 0;
    offer.SetStartTime(MainOffer::LocalNow());
    // The end lies 2 * 3600 + 3 * 60 + 4 = 7384 seconds ahead, which the label writes as 02:03:04.
    // The check below also takes 02:03:03, because the clock may pass a second between this line
    // and the reopening.
    offer.SetEndTime(MainOffer::LocalNow().AddSeconds(2 * 3600 + 3 * 60 + 4));
    offer.isLastChangeShowed = false;
    Reopen();
    ASSERT_NE(hub->limitedOffer, nullptr);
    ASSERT_TRUE(hub->limitedOffer->ButtonShown());
    EXPECT_TRUE(Shown(hub->buttonLimitedOffer));
    const std::string shown = hub->limitedOffer->textTime->text;
    EXPECT_TRUE(shown == "02:03:04" || shown == "02:03:03") << shown;
    EXPECT_TRUE(hub->limitedOffer->ImgProgressBigBossBG->ActiveInHierarchy());
    // The event alone stands for the claimed pack here. The save still holds an offer with time
    // left, so the button must go because of the event and not because the time ran out.
    EconomyHubEvents::MainOfferEnded.Invoke();
    EXPECT_FALSE(Shown(hub->buttonLimitedOffer));
}

TEST_F(HubEconomyTest, AnOffersTryOnDressesTheHubAndTheChainWaitsForItBeforeTheNextPopup) {
    Played(12);
    ClaimToday();
    Reopen();
    FakeChainScreens();
    // A locked part of a type other than the strip's.
    const ConfigPart* tried = nullptr;
    for (const auto& part : ConfigDataManager::configCharacters->parts)
        if (part.partType == ePartType::Head && !data->GetPartUnlockSave(part.partId)->unlocked) {
            tried = &part;
            break;
        }
    ASSERT_NE(tried, nullptr);
    // A try-on changes only the trial copy of the build. The checks below want the part in its
    // Head slot there and still locked in the save.
    EconomyHubEvents::TryOnPart.Invoke(tried->partId);
    engine->RunFrames(2);
    EXPECT_FALSE(hub->_isDoneAnimMergePart); // the try-on's showcase plays
    EXPECT_EQ(hub->indexButtonFilter, static_cast<int>(ePartType::Head));
    ASSERT_NE(GlobalInfo::characterPartsSaveTrial, nullptr);
    EXPECT_EQ(GlobalInfo::characterPartsSaveTrial->partsId[static_cast<size_t>(ePartType::Head)], tried->partId);
    EXPECT_FALSE(data->GetPartUnlockSave(tried->partId)->unlocked);

    // The showcase of the try-on has to be over before the chain is started, so that the wait
    // measured below comes from the offer's delay alone.
    engine->RunFrames(60 * 5);
    ASSERT_TRUE(hub->_isDoneAnimMergePart);

    // The offer's close after the try-on: the chain goes on only once the try-on has had time to show.
    data->Data().offerMainSave.index = 0;
    hub->_isShowOfferPopup = true;
    bool ended = false;
    StartChain([&] { ended = true; });
    ASSERT_NE(Open(GlobalInfo::UIOfferPopup), nullptr);
    // Set by hand in place of a try-on made inside the offer, and before the close, since the
    // closing is when the chain looks at it.
    Offer_Reward6::needDelay = true;
    Open(GlobalInfo::UIOfferPopup)->Close(1);
    engine->RunFrames(60);
    EXPECT_FALSE(ended);
    // After one second the flag is already used up while the chain has not ended, so the hub has
    // taken note of the delay and is waiting it out.
    EXPECT_FALSE(Offer_Reward6::needDelay);
    // The delay is in seconds and is turned into frames at 60 a second. The ten extra frames leave
    // room for the steps around it.
    engine->RunFrames(static_cast<int>(EditHeroMenu::DelayAfterOfferTryOn * 60) + 10);
    EXPECT_TRUE(ended);
}

TEST_F(HubEconomyTest, AWonPartsTypeIsShownOnTheStripWhileTheHubIsShown) {
    Played(12);
    Reopen();
    EconomyHubEvents::ShowPartType.Invoke(ePartType::R_Foot);
    EXPECT_EQ(hub->indexButtonFilter, static_cast<int>(ePartType::R_Foot));
    // Leaving the hub stops listening.
    KFramework::CanvasManager::Pop(EditHeroMenu::Identifier);
    // A different type is sent than before, because repeating R_Foot would leave the index
    // unchanged even if the hub were still listening.
    EconomyHubEvents::ShowPartType.Invoke(ePartType::Head);
    EXPECT_EQ(hub->indexButtonFilter, static_cast<int>(ePartType::R_Foot));
}

} // namespace
