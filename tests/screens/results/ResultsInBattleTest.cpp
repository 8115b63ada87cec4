// The result screens as the battle screen opens them after a knock-out: the real win and lose screens over
// two real fighters, the revive and the knock-out after it, and the restart.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "framework/ui/CanvasManager.h"
#include "screens/battle/BattleScreenTestEnv.h"
#include "screens/results/LosePopup.h"
#include "screens/results/WinPopup.h"
#include "services/GameAds.h"

using namespace battletest;
using KFramework::CanvasManager;

namespace {

class ResultsInBattleTest : public BattleScreenTest {
protected:
    void SetUp() override {
        BattleScreenTest::SetUp();
        // Rewarded ads are answered as watched, so asking for a replay leads straight to the
        // revive.
        GameAds::SetRewardedScript([](const std::string&, const std::string&) { return GameAds::RewardedOutcome::Watched; });
        GlobalInfo::canShowReplay = true;
    }
    // Lists the screens that must run for real here. The win and lose popups write the results
    // under test, and the level map has to lead on to the win popup.
    bool keepReal(const std::string& id) const override {
        return id == GlobalInfo::UIWinPopup || id == GlobalInfo::UILosePopup || id == GlobalInfo::UILevelMapPopup;
    }
    // Looks the popup up on each call and gives null once it is no longer shown, which lets tests
    // wait for it to open and to close.
    LosePopup* Lose() const { return dynamic_cast<LosePopup*>(CanvasManager::IsSpecificUIShown(GlobalInfo::UILosePopup)); }
};

TEST_F(ResultsInBattleTest, TheOpponentsKnockOutOpensTheWinScreenWhichWritesTheWin) {
    ASSERT_NE(OpenLive(), nullptr);
    const int wins = record->GetWinCount();
    const int progress = record->GetStoryModeProgress();
    Kill(enemy);
    // The counts are read only after the win popup is up, because that popup, and not the
    // knock-out, writes them.
    ASSERT_TRUE(Until([] { return CanvasManager::IsSpecificUIShown(GlobalInfo::UIWinPopup) != nullptr; }, 400));
    EXPECT_EQ(record->GetWinCount(), wins + 1);
    EXPECT_EQ(record->GetStoryModeProgress(), progress + 1);
}

TEST_F(ResultsInBattleTest, ARevivedFighterFightsOnAndASecondKnockOutGivesUpWithoutACountdown) {
    ASSERT_NE(OpenLive(), nullptr);
    const int revives = record->reviveCount();
    const int losses = record->GetLoseCount();
    Kill(player);
    ASSERT_TRUE(Until([this] { return Lose() != nullptr; }, 400));
    Frames(30);
    // The countdown starts at 25 and only 30 frames have passed. A number above 20 shows that it
    // started normally, in contrast to the 0 after the second knock-out.
    EXPECT_GT(Lose()->Shown(), 20) << "the countdown runs";
    Lose()->OnReplay();
    ASSERT_TRUE(Until([this] { return Lose() == nullptr; }, 60)) << "the screen closes after its hide";
    EXPECT_FALSE(player->isDead());
    // Half of the maximum in integer division: an odd maximum of 101 would give 50.
    EXPECT_EQ(player->HP(), player->maxHP / 2);
    EXPECT_FALSE(GlobalInfo::canShowReplay) << "one revive per battle";
    EXPECT_EQ(record->reviveCount(), revives + 1);
    ASSERT_TRUE(UntilLive()) << "the start sequence runs again";
    EXPECT_EQ(record->GetLoseCount(), losses);

    // The revive has used up canShowReplay, so this second popup opens with its number at 0, its
    // replay button hidden and the first step of giving up already taken.
    Kill(player);
    ASSERT_TRUE(Until([this] { return Lose() != nullptr; }, 400));
    Frames(2);
    EXPECT_EQ(Lose()->Shown(), 0) << "no countdown after the revive";
    EXPECT_FALSE(Lose()->buttonReplay->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Lose()->step, 1) << "straight to giving up";
}

TEST_F(ResultsInBattleTest, TryAgainStopsTheCountdownCountsNoLossAndLeavesTheButtonLiveNextTime) {
    ASSERT_NE(OpenLive(), nullptr);
    const int losses = record->GetLoseCount();
    Kill(player);
    ASSERT_TRUE(Until([this] { return Lose() != nullptr; }, 400));
    // The pointer is kept on purpose: the closed popup stays cached, so its fields can be read
    // after Lose() returns null, and the next push brings back the same object.
    LosePopup* lose = Lose();
    Frames(10);
    lose->buttonTryAgain->Press();
    // The button is switched off by its own press, so a second tap cannot ask for another restart.
    // Because the object is reused, the next opening has to switch it on again, as checked at the
    // end.
    EXPECT_FALSE(lose->buttonTryAgain->interactable);
    for (int i = 0; i < 300; ++i) engine->Tick(0.1); // 30 s of real time, past the countdown's 25 s
    EXPECT_EQ(record->GetLoseCount(), losses) << "a restart is not a loss";
    EXPECT_EQ(Lose(), nullptr);
    EXPECT_FALSE(lose->isOfferPart) << "the countdown never reached its end";
    EXPECT_EQ(GlobalInfo::loseCounter, 0);

    GlobalInfo::canShowReplay = true;
    ASSERT_NE(CanvasManager::Push(GlobalInfo::UILosePopup), nullptr);
    EXPECT_TRUE(lose->buttonTryAgain->interactable) << "live at the next opening";
}

TEST_F(ResultsInBattleTest, ABeatenBigBossShowsTheLevelMapThenTheWinScreenWhichCountsTheBossOnce) {
    OrdinaryRun();
    record->SetEnableEventBigBoss(true);
    record->SetIndexBigBoss(0);
    GlobalInfo::canShowBigBoss = true;
    // The fight gets its own copy of the first boss record, so changes made to it would not reach
    // the table.
    GlobalInfo::currentBigBoss = std::make_shared<ConfigBigBossInfoRecord>(ConfigDataManager::configBigBossInfo->records[0]);
    ASSERT_NE(Open(), nullptr);
    // The boss's 10 s intro plays first.
    ASSERT_TRUE(Until([] { return !CallbackProbe::actions.empty(); }, 800));
    // The callback given to the probe is run by hand, in place of the screen the probe stands for,
    // and the wait for the live fight comes after it.
    RunProbeCallback();
    ASSERT_TRUE(UntilLive());
    const int wins = record->GetWinCount();
    const int progress = record->GetStoryModeProgress();
    Kill(enemy);
    // After the boss's 6 s death cinematic.
    ASSERT_TRUE(Until([] { return CanvasManager::IsSpecificUIShown(GlobalInfo::UILevelMapPopup) != nullptr; }, 900));
    // Pushes are counted rather than looking at what is shown, so a win popup that opened and
    // closed again early would be caught too.
    EXPECT_EQ(Pushes(GlobalInfo::UIWinPopup), 0) << "the map comes first";
    // Leaves the map as the back key would, and the win popup follows from that.
    CanvasManager::IsSpecificUIShown(GlobalInfo::UILevelMapPopup)->HandleSafeChoice();
    ASSERT_TRUE(Until([] { return CanvasManager::IsSpecificUIShown(GlobalInfo::UIWinPopup) != nullptr; }, 200));
    auto* win = dynamic_cast<WinPopup*>(CanvasManager::IsSpecificUIShown(GlobalInfo::UIWinPopup));
    // Case A is a big boss beaten while its event is on: the boss index goes from 0 to 1 and the
    // win is counted, while the story progress stays.
    EXPECT_EQ(win->LastCase(), StoryResults::WinCase::A);
    EXPECT_EQ(record->indexBigBoss(), 1);
    EXPECT_EQ(record->GetWinCount(), wins + 1);
    EXPECT_EQ(record->GetStoryModeProgress(), progress) << "a big boss is not a story level";
    // The reward comes from the boss record's amount and not from the story level's reward.
    EXPECT_EQ(win->_rewardData, RewardData(RewardType::COIN, GlobalInfo::currentBigBoss->rewardAmount));
    EXPECT_EQ(win->eventAnimator.animatorMenu->CurrentStateName(), "ShowCoinSpin");
}

} // namespace
