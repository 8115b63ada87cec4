/*
 * Drives the battle pass menu through its real buttons and checks which columns open, what each
 * claim pays, when the grand reward is offered, the countdown, the season change and the hub dot.
 * Tests set up the saved record first and open the menu afterwards, since the menu is expected to
 * reflect that record. Payments are checked as the difference between two Ledger snapshots, so an
 * unexpected extra change fails as well. Claims open a reward popup, which has to close before the
 * greyed-out state is checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/EconomyTestEnv.h"
#include "economy/battlepass/BattlePassMenuNew.h"
#include "economy/battlepass/NotifyBattlePass.h"
#include "economy/rewards/RewardPopup.h"
#include "engine/data/Template.h"
#include "framework/save/SaveGameManager.h"
#include "support/CaseNames.h"

namespace economytest {
namespace {

using kftest::Ledger;
using kftest::LedgerDelta;
using kftest::operator<<;

class BattlePassTest : public EconomyTest {
protected:
    // The base set-up must come first, as it provides the record and fixes the clock at 1 June
    // 2024, 12:00 UTC. The season therefore ends 2 days, 6 hours and 30 minutes later.
    void SetUp() override {
        EconomyTest::SetUp();
        record->SetIsEnableEventBP_New(true);
        record->SetCanShowBP_New(true);
        record->SetEndTimeBP(DateTime(2024, 6, 3, 18, 30, 0, 0, DateTimeKind::Utc).ToFileTimeUtc());
    }
    BattlePassMenuNew* OpenMenu(KFramework::UIAction done = {}) {
        return Open<BattlePassMenuNew>(BattlePassMenuNew::Identifier, KFramework::InitParams{done});
    }
    ColumnGiftInfo& Column(BattlePassMenuNew* m, int i) { return *m->listColumnGiftInfo[size_t(i)]; }
    // Reads season 0 only, so it does not describe the columns once a test has switched the big
    // boss index.
    const ConfigBattlePassNewRecord& Row(int i) { return *ConfigDataManager::configBattlePassNew->GetSeason(0)[size_t(i)]; }
    // Stops at lengthListConfig rather than the size of the column list, which can also hold
    // hidden columns kept from a longer season.
    std::vector<bool> Unlocked(BattlePassMenuNew* m) {
        std::vector<bool> out;
        for (int i = 0; i < m->lengthListConfig; ++i) out.push_back(Column(m, i).checkStateThisItem);
        return out;
    }
    // Every gift of the shown season claimed.
    void ClaimEverything(int columns) {
        // The claimed list is extended first so that each index below has an entry. The flag picks
        // the gift: false is the level gift, true the ad gifts.
        record->AddlistClaimedBP_New(columns);
        for (int i = 0; i < columns; ++i) {
            record->SetClaimedBP_New(i, false);
            record->SetClaimedBP_New(i, true);
        }
    }
};

// ---- which columns open ----------------------------------------------------------------------------------

struct UnlockCase {
    std::string name;
    int counter;
    int lastUnlocked;
};

class BattlePassUnlockTest : public BattlePassTest, public ::testing::WithParamInterface<UnlockCase> {};

// The last open column is the counter minus 2, held between 0 and 9. A counter of 5 opens columns
// 0 to 3; 0 still opens column 0, and 40 stops at column 9.
TEST_P(BattlePassUnlockTest, ColumnIOpensWhenTheSeasonCounterReachesIPlusTwo) {
    record->SetLevelCounterSeason(GetParam().counter);
    BattlePassMenuNew* menu = OpenMenu();
    ASSERT_EQ(menu->lengthListConfig, 10);
    std::vector<bool> expected;
    for (int i = 0; i < 10; ++i) expected.push_back(i <= GetParam().lastUnlocked);
    EXPECT_EQ(Unlocked(menu), expected);
    EXPECT_EQ(menu->currentLevelDot, GetParam().lastUnlocked);
    EXPECT_EQ(Column(menu, 0).imgTagTargetLevel->sprite, menu->spriteDotYellow);
    EXPECT_EQ(Column(menu, 9).imgTagTargetLevel->sprite, GetParam().lastUnlocked == 9 ? menu->spriteDotYellow : menu->spriteDotBlue);
}

INSTANTIATE_TEST_SUITE_P(Counters, BattlePassUnlockTest,
                         ::testing::Values(UnlockCase{"Zero", 0, 0}, UnlockCase{"One", 1, 0}, UnlockCase{"Two", 2, 0},
                                           UnlockCase{"Five", 5, 3}, UnlockCase{"ElevenOfTen", 11, 9},
                                           UnlockCase{"FarBeyond", 40, 9}),
                         kftest::CaseName());

TEST(BattlePassBars, TheColumnUnderwayFillsByADivisorAndTheOthersAreFullOrEmpty) {
    // Ten columns, divisor 4, a = 2: column 2 half full, 0 and 1 full, 3 and later empty.
    std::vector<float> bars;
    // Arguments are the column, the column underway and the divisor. Column 2 gives 2 / 4 = 0.5;
    // only nine bars are asked for because the last of ten columns has none.
    for (int i = 0; i < 9; ++i) bars.push_back(ColumnGiftInfo::BarFraction(i, 2, 4));
    EXPECT_EQ(bars, (std::vector<float>{1, 1, 0.5f, 0, 0, 0, 0, 0, 0}));
    EXPECT_FLOAT_EQ(ColumnGiftInfo::BarFraction(2, 2, 0), 1.0f) << "a divisor of 0 gives a full bar";
    EXPECT_EQ(ColumnGiftInfo::UnlockedUpTo(4, 10), 2);
}

TEST_F(BattlePassTest, TheLastColumnHasNoBarAndTheBarsFollowTheRule) {
    record->SetLevelCounterSeason(4); // a = 2
    BattlePassMenuNew* menu = OpenMenu();
    EXPECT_FALSE(Shown(Column(menu, 9).imgProgressBg));
    EXPECT_FLOAT_EQ(Column(menu, 0).imgProgress->Width(), Column(menu, 0).barWidth);
    // The divisor comes from the table, so the check holds when the shipped value changes.
    EXPECT_FLOAT_EQ(Column(menu, 2).imgProgress->Width(),
                    Column(menu, 2).barWidth * ColumnGiftInfo::BarFraction(2, 2, Row(2).tagetProgress));
    EXPECT_FLOAT_EQ(Column(menu, 3).imgProgress->Width(), 0.0f);
}

// ---- claims ----------------------------------------------------------------------------------------------

TEST_F(BattlePassTest, ALevelGiftIsClaimedOnceAndGreysOutWhenThePopupCloses) {
    BattlePassMenuNew* menu = OpenMenu();
    const Ledger before = Ledger::Take();
    // The second tap comes while the reward popup is still open; the ledger must show a single
    // payment all the same.
    Tap(Column(menu, 0).giftItemLevel->buttonClaim);
    Tap(Column(menu, 0).giftItemLevel->buttonClaim);
    EXPECT_EQ(Ledger::Take() - before, LedgerDelta().Coins(Row(0).rewardDataLevel._Amount).Flags({"+bpLevel[0]"}));
    LetRewardPopupClose();
    EXPECT_FALSE(Shown(Column(menu, 0).giftItemLevel->buttonClaim));
    EXPECT_TRUE(Column(menu, 0).giftItemLevel->isClaimed);
    // One event for two taps. The tier counts from 1 while the ledger flag counts from 0, so
    // column 0 is tier "1".
    const auto tracked = Tracked("CLAIM_BATTLE_PASS");
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0]["type"], "level");
    EXPECT_EQ(tracked[0]["tier"], "1");
    EXPECT_EQ(tracked[0]["season"], "Murk Titan");
}

TEST_F(BattlePassTest, TheAdGiftsOfAColumnComeTogetherForOneWatchedAd) {
    BattlePassMenuNew* menu = OpenMenu();
    GiftInfo& adSlot = *Column(menu, 0).arrayGiftItemAds.back();
    // Only the first request is scripted to fail; with the list empty again, the second tap's ad
    // counts as watched.
    adOutcomes = {GameAds::RewardedOutcome::Closed};
    const Ledger before = Ledger::Take();
    Tap(adSlot.buttonClaim);
    EXPECT_TRUE((Ledger::Take() - before).Empty()) << "a missed ad gives nothing";
    Tap(adSlot.buttonClaim);
    LedgerDelta expected = LedgerDelta().Coins(Row(0).listRewardDataAds[0]._Amount).Flags({"+bpAds[0]"});
    const auto kind = GlobalInfo::GetCoverBoosterType(Row(0).listRewardDataAds[1]._Type);
    expected.Booster(static_cast<int>(kind), Row(0).listRewardDataAds[1]._Amount);
    EXPECT_EQ(Ledger::Take() - before, expected);
    Tap(adSlot.buttonClaim);
    EXPECT_EQ(Ledger::Take() - before, expected) << "claimed ad gifts ask for no second ad";
    // Three taps but two requests: the closed ad and the watched one.
    EXPECT_EQ(adRequests, (std::vector<std::string>{"Menu/BattlePassMenuNew|Claim BP Ads", "Menu/BattlePassMenuNew|Claim BP Ads"}));
}

TEST_F(BattlePassTest, ClaimAllTakesEveryReadyLevelGiftAndNamesTheirTiers) {
    record->SetLevelCounterSeason(5); // columns 0-3
    record->AddlistClaimedBP_New(10);
    // Column 1 is already claimed, which leaves a gap: columns 0, 2 and 3 are paid and reported as
    // tiers "1,3,4,", trailing comma included.
    record->SetClaimedBP_New(1, false);
    BattlePassMenuNew* menu = OpenMenu();
    ASSERT_TRUE(Shown(menu->buttonLevelClaimAll));
    const Ledger before = Ledger::Take();
    Tap(menu->buttonLevelClaimAll);
    const LedgerDelta got = Ledger::Take() - before;
    EXPECT_EQ(got.flags, (std::vector<std::string>{"+bpLevel[0]", "+bpLevel[2]", "+bpLevel[3]"}));
    const auto tracked = Tracked("CLAIM_BATTLE_PASS");
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0]["tier"], "1,3,4,");
    LetRewardPopupClose();
    EXPECT_FALSE(Shown(menu->buttonLevelClaimAll));
    const Ledger after = Ledger::Take();
    Tap(menu->buttonLevelClaimAll);
    // Calling the handler directly bypasses the hidden button, so the claim itself must also
    // refuse to pay twice.
    menu->OnClaimAll();
    EXPECT_TRUE((Ledger::Take() - after).Empty());
}

struct GrandCase {
    std::string name;
    bool allClaimed;
    bool grandClaimed;
    bool victory;
    bool claimedInVictory;
    bool shown;
};

class GrandButtonTest : public BattlePassTest, public ::testing::WithParamInterface<GrandCase> {};

TEST_P(GrandButtonTest, ShowsForAFinishedSeasonOrOncePerBigBossVictory) {
    const GrandCase& c = GetParam();
    if (c.allClaimed) ClaimEverything(10);
    record->SetIsClaimedGrandRewardBP(c.grandClaimed);
    record->SetHaveDeffentBigBoss(c.victory);
    // Must follow SetHaveDeffentBigBoss: setting a victory opens a new window and clears this
    // mark, so the reverse order would lose it.
    record->SetIsClaimedGrandRewardInVictory(c.claimedInVictory);
    BattlePassMenuNew* menu = OpenMenu();
    EXPECT_EQ(menu->IsGrandButtonShown(), c.shown);
}

// The two AllClaimed rows differ only in grandClaimed, and the two victory rows only in
// claimedInVictory, so each pair isolates the flag that hides the button.
INSTANTIATE_TEST_SUITE_P(
    States, GrandButtonTest,
    ::testing::Values(GrandCase{"GiftsLeft", false, false, false, false, false},
                      GrandCase{"AllClaimed", true, false, false, false, true},
                      GrandCase{"AllClaimedAndGrandTaken", true, true, false, false, false},
                      GrandCase{"FreshVictory", false, true, true, false, true},
                      GrandCase{"VictoryAlreadyPaid", false, true, true, true, false}),
    kftest::CaseName());

TEST_F(BattlePassTest, TheGrandRewardIsPaidOncePerVictoryEvenAfterARestart) {
    record->SetIsClaimedGrandRewardBP(true); // the win screen marks it when the big boss falls
    record->SetHaveDeffentBigBoss(true);
    record->RegisterSaveData();
    BattlePassMenuNew* menu = OpenMenu();
    ASSERT_TRUE(menu->IsGrandButtonShown());
    const Ledger before = Ledger::Take();
    Tap(menu->areaGrandReward->buttonClaimAds);
    const auto& grand = Row(9).listRewardDataGrand;
    // Only the window flag is expected to change, because the season's grand reward was already
    // marked as claimed above.
    LedgerDelta expected = LedgerDelta().Coins(grand[0]._Amount).Flags({"+grandInWindow"});
    expected.Booster(static_cast<int>(GlobalInfo::GetCoverBoosterType(grand[1]._Type)), grand[1]._Amount);
    EXPECT_EQ(Ledger::Take() - before, expected);
    LetRewardPopupClose();
    EXPECT_FALSE(menu->IsGrandButtonShown());
    Tap(menu->areaGrandReward->buttonClaimAds);
    menu->OnClaimGrand();
    EXPECT_EQ(Ledger::Take() - before, expected);

    // Leaving and coming back later in the same victory window (the record read back from its save).
    ASSERT_TRUE(KFramework::SaveGameManager::I().Save(true, false, true));
    KFramework::SaveGameManager::I().Load(true, false, true);
    EXPECT_TRUE(record->isClaimedGrandRewardInVictory());
    // Reopened so that the button state is worked out from the loaded record. The ledger is still
    // compared with the first snapshot, so a second payment would show.
    menu = OpenMenu();
    EXPECT_FALSE(menu->IsGrandButtonShown());
    menu->OnClaimGrand();
    EXPECT_EQ(Ledger::Take() - before, expected);

    // The next victory opens a new window.
    record->SetHaveDeffentBigBoss(true);
    // The flag was already true; setting it again is what resets the claim for the new window.
    EXPECT_FALSE(record->isClaimedGrandRewardInVictory());
}

TEST_F(BattlePassTest, TheCountdownShowsDaysOnlyWhenThereAreAnyAndEndsTheSeason) {
    SetUtc(2024, 6, 1, 12, 0);
    BattlePassMenuNew* menu = OpenMenu();
    EXPECT_EQ(menu->textLimitTime->text, "2d : 6h : 30m");
    // 2 hours 30 minutes before the end, so the day part disappears. Running just over a second
    // lets the text refresh.
    SetUtc(2024, 6, 3, 16, 0);
    RunSeconds(1.1);
    EXPECT_EQ(menu->textLimitTime->text, "2h : 30m");
    // One minute past the end: the pass closes and the grand reward counts as claimed.
    SetUtc(2024, 6, 3, 18, 31);
    RunSeconds(1.1);
    EXPECT_FALSE(record->canShowBP_New());
    EXPECT_TRUE(record->isClaimedGrandRewardBP());
    record->SetEndTimeBP(-1);
    menu = OpenMenu();
    EXPECT_FALSE(Shown(menu->objLimitTime));
}

TEST_F(BattlePassTest, AShorterSeasonHidesTheExtraColumnsAndALongerOneShowsThemAgain) {
    BattlePassMenuNew* menu = OpenMenu();
    ASSERT_EQ(menu->listColumnGiftInfo.size(), 10u);
    auto& rows = ConfigDataManager::configBattlePassNew->records;
    // Copies of the rows, because the erase below removes the originals. Putting back the first
    // six makes season 1 shorter than season 0's ten columns.
    std::vector<ConfigBattlePassNewRecord> season1;
    for (const auto& r : rows)
        if (r.id == 1) season1.push_back(r);
    std::erase_if(rows, [](const ConfigBattlePassNewRecord& r) { return r.id == 1; });
    rows.insert(rows.end(), season1.begin(), season1.begin() + 6);
    record->SetIndexBigBoss(1);
    // The menu is closed and given time to finish before it is opened again for the new season.
    menu->Pop();
    RunSeconds(0.3);
    menu = OpenMenu();
    EXPECT_EQ(menu->lengthListConfig, 6);
    EXPECT_EQ(menu->listColumnGiftInfo.size(), 10u) << "columns are made once and kept";
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Shown(menu->listColumnGiftInfo[size_t(i)]->GetGameObject()), i < 6) << i;
    EXPECT_FALSE(Shown(Column(menu, 5).imgProgressBg)) << "the season's last column has no bar";
    record->SetIndexBigBoss(0);
    menu->Pop();
    RunSeconds(0.3);
    menu = OpenMenu();
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(Shown(menu->listColumnGiftInfo[size_t(i)]->GetGameObject())) << i;
}

TEST_F(BattlePassTest, BackWithoutACallbackCountsTowardTheHubInterstitialAndTheBackKeyDoesNothing) {
    BattlePassMenuNew* menu = OpenMenu();
    PressKey(engine::ui::Key::Escape);
    RunSeconds(0.5);
    EXPECT_TRUE(IsOpen(BattlePassMenuNew::Identifier));
    // The counter is static and may carry over from other tests, so only its increase is checked.
    const int before = GlobalInfo::counterGotoMenu;
    Tap(menu->buttonBack);
    RunSeconds(0.5);
    EXPECT_FALSE(IsOpen(BattlePassMenuNew::Identifier));
    EXPECT_EQ(GlobalInfo::counterGotoMenu, before + 1);
}

TEST_F(BattlePassTest, TheInfoPanelFadesInAndOutAgainInOneSequence) {
    BattlePassMenuNew* menu = OpenMenu();
    EXPECT_FLOAT_EQ(menu->imgContentInfo->alpha, 0.0f);
    Tap(menu->buttonInfo);
    RunSeconds(1.0);
    EXPECT_FLOAT_EQ(menu->imgContentInfo->alpha, 1.0f);
    Tap(menu->buttonInfo); // starts over
    RunSeconds(0.1);
    EXPECT_LT(menu->imgContentInfo->alpha, 1.0f);
    // The second tap restarted the sequence, so this is enough for a full fade in, hold and fade
    // out.
    RunSeconds(4.0);
    EXPECT_FLOAT_EQ(menu->imgContentInfo->alpha, 0.0f);
}

TEST_F(BattlePassTest, TheHubDotWaitsForTheColumnsThenShowsReadyGifts) {
    engine::GameObject* holder = engine::GameObject::Create("Holder", KFramework::CanvasManager::UIRectTrans()->GetGameObject());
    engine::GameObject* widget = engine::Template::InstantiateResource("UI/Widgets/Hub/NotifyBattlePass", holder);
    auto* dot = widget->GetComponent<NotifyBattlePass>();
    // No menu has been opened in this test yet, so there are no columns to report and the dot
    // stays hidden.
    dot->UpdateUI();
    RunSeconds(0.1);
    EXPECT_FALSE(Shown(dot->imgNotification));
    BattlePassMenuNew* menu = OpenMenu();
    RunSeconds(0.1);
    EXPECT_TRUE(Shown(dot->imgNotification)) << "column 0 is ready from the start of a season";
    ClaimEverything(10);
    // Claiming changed only the record. The menu refreshes its columns first, then the dot is
    // updated from them.
    menu->UpdateUI();
    dot->UpdateUI();
    EXPECT_FALSE(Shown(dot->imgNotification));
    EXPECT_EQ(BattlePassMenuNew::LengthListConfig(), 10);
}

} // namespace
} // namespace economytest
