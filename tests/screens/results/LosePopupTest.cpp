/*
 * Drives the real lose popup by clock and by button, and checks the countdown, giving up, the lose
 * offer, the skip layout, the replay ad and the interstitial count. Open pushes the popup,
 * RunSeconds or RunFrames moves it on, a handler or button makes the choice, and RunToHub lets the
 * return from battle finish. Counters are compared after that return, because a loss can be
 * recorded as late as the close of the offer. The counters in GlobalInfo and GameAds are shared
 * statics, so the tests set the ones they depend on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigCharacters.h"
#include "data/tables/ConfigDataManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Time.h"
#include "engine/ui/Color.h"
#include "fight/BattleManager.h"
#include "framework/ui/CanvasManager.h"
#include "screens/results/LoseOffer.h"
#include "screens/results/LoseOfferPartItemUI.h"
#include "screens/results/LosePopup.h"
#include "screens/results/ResultsTestEnv.h"
#include "services/GameAds.h"
#include "support/CaseNames.h"
#include "support/Ledger.h"

using KFramework::CanvasManager;

namespace {

class LosePopupTest : public resultstest::ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        Level(RewardType::COIN, 30);
        // One give-up left over from another test would already bring the skip layout on a normal
        // level.
        GlobalInfo::loseCounter = 0;
    }
    // Ten frames let the popup settle. Tests that time the countdown ask for one, so that the
    // number is still at its start of 25. The result is null if the pushed screen is not a
    // LosePopup.
    LosePopup* Open(int frames = 10) {
        auto* lose = dynamic_cast<LosePopup*>(CanvasManager::Push(LosePopup::Identifier));
        engine->RunFrames(frames);
        return lose;
    }
    void RunToHub() { ResultsTest::RunToHub(LosePopup::Identifier); }
    static int Plays(const std::string& clip) {
        const auto plays = engine::AudioSystem::I().Recorder()->EventsOf(engine::eAudioEvent::Play);
        return static_cast<int>(std::count_if(plays.begin(), plays.end(), [&](const auto& e) { return e.clip == clip; }));
    }
    // Every part is owned, so the lose offer has no candidates.
    void OwnEveryPart() {
        for (const auto& part : ConfigDataManager::configCharacters->parts) data->GetPartUnlockSave(part.partId)->unlocked = true;
    }
};

TEST_F(LosePopupTest, TheCountdownRunsWhileTheFightIsFrozenWarnsOnceAndGivesUpAtZeroOfferFirst) {
    engine::Time::SetTimeScale(0.0); // the fight's freeze: the countdown is on real time
    const int losses = data->GetLoseCount();
    auto* lose = Open(1);
    ASSERT_NE(lose, nullptr);
    EXPECT_EQ(lose->Shown(), 25);
    EXPECT_FALSE(lose->buttonNoThanks->GetGameObject()->ActiveSelf()) << "hidden for its first 1.5 s";
    // 25 - 14 = 11, the last number before the warning colour starts at 10.
    RunSeconds(14.0);
    EXPECT_EQ(lose->Shown(), 11);
    EXPECT_EQ(lose->textCountDown->color, engine::ui::Color::White());
    RunSeconds(1.0);
    EXPECT_EQ(lose->Shown(), 10);
    EXPECT_NE(lose->textCountDown->color, engine::ui::Color::White()) << "red from 10 on";
    // The warning has been used up and cannot start again in this countdown.
    EXPECT_FALSE(lose->mCanPlayAnimWarning());
    EXPECT_EQ(Plays("menu_clock_5to1"), 0);
    RunSeconds(5.0);
    EXPECT_EQ(lose->Shown(), 5);
    EXPECT_EQ(Plays("menu_clock_5to1"), 1);
    lose->OnCutSecons(); // the last five seconds cannot be cut
    EXPECT_EQ(lose->Shown(), 5);
    // Half a second more than the five left, so the check does not sit exactly on the change to 0.
    RunSeconds(5.5);
    EXPECT_EQ(Plays("menu_clock_5to1"), 1) << "once per countdown";
    EXPECT_TRUE(lose->isOfferPart) << "at 0 the screen gives up, through the lose offer first";
    EXPECT_EQ(data->GetLoseCount(), losses) << "the offer's close counts the loss";
    engine::Time::SetTimeScale(1.0);
    engine->RunFrames(5);
    lose->loseOffer->buttonClose->Press();
    RunToHub();
    EXPECT_EQ(data->GetLoseCount(), losses + 1);
    EXPECT_EQ(LevelEnds(), 1);
}

TEST_F(LosePopupTest, ATapCutsFiveSecondsFromTheNumberShown) {
    auto* lose = Open(1);
    ASSERT_NE(lose, nullptr);
    // 25 - 13 = 12. The cut below makes it 7, one second makes it 6, and a second cut makes it 1.
    RunSeconds(13.0); // 12 shown
    ASSERT_EQ(lose->Shown(), 12);
    lose->OnCutSecons();
    EXPECT_EQ(lose->Shown(), 7);
    // The fill stays a share of the full 25 seconds after a cut, so 7 left shows as 0.28.
    EXPECT_NEAR(lose->imgCountDown->fillAmount, 7.0f / 25.0f, 0.01f);
    RunSeconds(1.0);
    EXPECT_EQ(lose->Shown(), 6);
    // 6 is the lowest number that can still be cut, since the clock sounds at 5 and blocks further
    // cuts.
    lose->OnCutSecons();
    EXPECT_EQ(lose->Shown(), 1);
    RunSeconds(1.2);
    EXPECT_TRUE(lose->isOfferPart) << "the countdown ran out";
}

struct GiveUpCase {
    std::string name;
    bool offer;
};

class LoseGiveUp : public LosePopupTest, public testing::WithParamInterface<GiveUpCase> {};

// Repeats the back key and the give-up button at several points of the exit. However often they
// arrive, there must be one loss, one step of the run counter and one return from battle.
TEST_P(LoseGiveUp, CountsOneLossAndLeavesOnceWhateverTheBackKeyDoes) {
    // With no part left to offer, giving up skips the offer and leaves directly.
    if (!GetParam().offer) OwnEveryPart();
    const int losses = data->GetLoseCount();
    auto* lose = Open();
    ASSERT_NE(lose, nullptr);
    lose->OnNoThank();
    EXPECT_EQ(lose->isOfferPart, GetParam().offer);
    lose->HandleSafeChoice(); // with the offer up, the back key gives up for good
    engine->RunFrames(5);
    lose->HandleSafeChoice();
    lose->OnNoThank();
    RunToHub();
    lose->HandleSafeChoice(); // the cached screen after the return
    engine->RunFrames(30);
    EXPECT_EQ(data->GetLoseCount(), losses + 1);
    EXPECT_EQ(GlobalInfo::loseCounter, 1);
    EXPECT_EQ(GlobalInfo::winCounter, 0);
    EXPECT_EQ(GameAds::interstitialCount, -1) << "set to 1 for the request, -1 once it is done";
    EXPECT_EQ(LevelEnds(), 1) << "one return from battle";
    EXPECT_NE(CanvasManager::IsSpecificUIShown(GlobalInfo::UIEditHeroMenu), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Offer, LoseGiveUp, testing::Values(GiveUpCase{"WithTheOffer", true}, GiveUpCase{"NoCandidates", false}),
                         kftest::CaseName());

struct SkipLayoutCase {
    std::string name;
    eBossType boss;
    int giveUps; // before the skip layout shows
};

class LoseSkipLayout : public LosePopupTest, public testing::WithParamInterface<SkipLayoutCase> {};

TEST_P(LoseSkipLayout, ShowsAfterEnoughGiveUpsAndResetsTheCounter) {
    OwnEveryPart();
    // Replaces the level made in SetUp and has to come before Open, because the boss type decides
    // how many give-ups are needed.
    Level(RewardType::COIN, 30, eUnlockType::None, GetParam().boss);
    for (int i = 0; i < GetParam().giveUps; ++i) {
        // With replay off, the popup opens straight into giving up, so it is switched on before
        // each opening.
        GlobalInfo::canShowReplay = true;
        auto* lose = Open();
        ASSERT_NE(lose, nullptr);
        // A boss level needs two give-ups: the openings at counts 0 and 1 stay normal, and the
        // third, at count 2, shows the skip layout.
        EXPECT_FALSE(lose->mCanShowSkipAnim) << "give-up " << i;
        lose->OnNoThank();
        RunToHub();
    }
    GlobalInfo::canShowReplay = true;
    auto* lose = Open();
    EXPECT_TRUE(lose->mCanShowSkipAnim);
    EXPECT_EQ(lose->eventAnimator.animatorMenu->CurrentStateName(), "ShowSkip");
    EXPECT_TRUE(lose->buttonSkipLevel->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(GlobalInfo::loseCounter, 0) << "the layout's display resets the count";
}

INSTANTIATE_TEST_SUITE_P(Levels, LoseSkipLayout,
                         testing::Values(SkipLayoutCase{"Normal", eBossType::None, 1}, SkipLayoutCase{"Boss", eBossType::Boss, 2}),
                         kftest::CaseName());

TEST_F(LosePopupTest, AWatchedSkipAtProgressTwoMovesOnAndTheOffersCloseCountsOnlyTheRecord) {
    data->SetStoryModeProgress(2);
    // Level edits the list entry at the current progress and copies it, so it is called again once
    // the progress has changed.
    Level(RewardType::COIN, 30);
    // One earlier give-up is enough for the skip layout on a level without a boss.
    GlobalInfo::loseCounter = 1;
    const int losses = data->GetLoseCount();
    auto* lose = Open();
    ASSERT_TRUE(lose->mCanShowSkipAnim);
    lose->OnSkipLevel();
    // The ad is asked for once, with the popup's identifier as its place.
    EXPECT_EQ(adPlaces, std::vector<std::string>{LosePopup::Identifier});
    EXPECT_EQ(data->GetStoryModeProgress(), 3);
    EXPECT_TRUE(GlobalInfo::needShowDifficultPopup);
    EXPECT_TRUE(BattleManager::canSkipInterstitial);
    ASSERT_TRUE(lose->isOfferPart) << "the skip passes through the offer";
    engine->RunFrames(5);
    lose->loseOffer->buttonClose->Press();
    RunToHub();
    EXPECT_EQ(data->GetLoseCount(), losses + 1);
    EXPECT_EQ(GlobalInfo::loseCounter, 0) << "a skipped level adds nothing to the run counters";
    EXPECT_EQ(LevelEnds(), 1);
}

// An ad closed early gives no revive. The countdown goes on from the number it had, so two seconds
// later it is two lower and not back at 25, and the replay stays available.
TEST_F(LosePopupTest, AnAdThatIsNotWatchedResumesTheCountdown) {
    adOutcome = GameAds::RewardedOutcome::Closed;
    auto* lose = Open(1);
    RunSeconds(3.0);
    const int shown = lose->Shown();
    lose->OnReplay();
    RunSeconds(2.0);
    EXPECT_EQ(lose->Shown(), shown - 2);
    EXPECT_TRUE(GlobalInfo::canShowReplay);
    EXPECT_NE(CanvasManager::IsSpecificUIShown(LosePopup::Identifier), nullptr);
}

TEST_F(LosePopupTest, ARightFootFromTheOfferPutsItsLeftTwinOnTheBuild) {
    const auto& parts = ConfigDataManager::configCharacters->parts;
    // Looks for a right foot that is still locked and sold for coins, so that the purchase can go
    // through.
    const auto foot = std::find_if(parts.begin(), parts.end(), [&](const ConfigPart& p) {
        return p.partType == ePartType::R_Foot && p.unlockType == eUnlockType::Coin && !data->GetPartUnlockSave(p.partId)->unlocked;
    });
    ASSERT_NE(foot, parts.end());
    auto* lose = Open();
    lose->OnNoThank();
    ASSERT_TRUE(lose->isOfferPart);
    engine->RunFrames(5);
    LoseOfferPartItemUI& item = *lose->loseOffer->LoseOfferPartItemUI[0];
    // Fills the first slot by hand, so the test does not depend on which parts the offer picked.
    item.SetData(*foot, lose->loseOffer.Get());
    data->AddSoftCurrency(1000, "test", false);
    // Taken after the coins are added, so the difference shows the purchase alone.
    const kftest::Ledger before = kftest::Ledger::Take();
    item.buttonCoin->Press();
    const auto delta = kftest::Ledger::Take() - before;
    EXPECT_EQ(delta.coins, -StoryResults::OfferPrice(foot->unlockPrice));
    // The right foot is the single unlock reported, although its left twin, the next id, is put on
    // the build as well.
    EXPECT_EQ(delta.partsUnlocked, std::vector<int>{foot->partId});
    EXPECT_EQ(data->CurrentCharacter()->PartId(ePartType::R_Foot), foot->partId);
    EXPECT_EQ(data->CurrentCharacter()->PartId(ePartType::L_Foot), foot->partId + 1);
    EXPECT_TRUE(item.check->ActiveSelf());
    item.buttonCoin->Press(); // taken once
    EXPECT_EQ((kftest::Ledger::Take() - before).coins, delta.coins);
}

} // namespace

namespace {

// Giving up asks for its interstitial at count 1, whatever the count was: the request counts it to 2, an
// even count, so the interstitial shows even after a rewarded ad (which shows only every second one); once
// it is over the count is back at -1.
TEST_F(LosePopupTest, GivingUpAsksForTheInterstitialAtCountOneAndEndsAtMinusOne) {
    OwnEveryPart();
    GameAds::hadShowAdsReward = true;
    GameAds::interstitialCount = 4; // counted on, 5 would be odd: no interstitial
    std::vector<int> counted;
    // The count each interstitial is shown at; the game's own pacing hook runs on and comes back at the end.
    struct Hook {
        std::function<void()>& slot;
        std::function<void()> kept;
        // The destructor restores the game's hook even when an ASSERT leaves the test early. That
        // matters because the new hook refers to a local vector.
        ~Hook() { slot = kept; }
    } hook{GameAds::Seam().countInterstitialShown, GameAds::Seam().countInterstitialShown};
    // The lambda keeps its own copy of the old hook. Calling through the slot would make it call
    // itself.
    hook.slot = [&counted, pace = hook.kept] {
        counted.push_back(GameAds::interstitialCount);
        // Calling an empty std::function throws, so a slot that held nothing is passed over.
        if (pace) pace();
    };
    auto* lose = Open();
    ASSERT_NE(lose, nullptr);
    lose->OnNoThank();
    RunToHub();
    EXPECT_EQ(counted, std::vector<int>{2}) << "one interstitial, asked at 1 and counted once by the request";
    EXPECT_TRUE(GameAds::canShowAdsInter);
    EXPECT_EQ(GameAds::interstitialCount, -1);
    EXPECT_EQ(LevelEnds(), 1);
}

} // namespace
