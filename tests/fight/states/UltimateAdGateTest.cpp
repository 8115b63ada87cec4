// The ultimate by ad: the ad is asked for only once game time runs at normal speed, the battle is paused while
// it shows, the state changes only after a watched ad, and one request at a time per fighter.
#include "fight/FightTestEnv.h"

#include "fight/BattleManager.h"
#include "fight/BattleMenu.h"

namespace fighttest {
namespace {

class UltimateAdGateTest : public FightTest {
protected:
    void SetUp() override {
        FightTest::SetUp();
        Fight("Corvin", "Talvok", -2.0f, 2.0f);
        Release();
        Frames(2);
    }
    BasicState* Ads() { return player->ultimateAdsCutSceneTimeLineState.get(); }
};

TEST_F(UltimateAdGateTest, AWatchedAdPausesTheBattleThenEntersTheState) {
    rewards->ad = FakeRewards::Ad::Pending;
    player->ChangeStateWithAds(Ads(), false, true, false);
    EXPECT_TRUE(rewards->requests.empty()); // two frames at the earliest
    Frames(3);
    ASSERT_EQ(rewards->requests.size(), 1u);
    EXPECT_EQ(rewards->requests[0], "Menu/BattleMenu|Ultimate Ads");
    EXPECT_TRUE(BattleMenu::isPause);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0);
    rewards->pendingSuccess();
    EXPECT_FALSE(BattleMenu::isPause);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0);
    EXPECT_EQ(player->stateID(), StateID::UltimateAdsCutSceneTimeLineStateID); // the ad's cinematic plays
    EXPECT_FALSE(player->AdRequestPending());
}

TEST_F(UltimateAdGateTest, AnAdWatchedAfterACinematicBeganMeanwhileEntersNothing) {
    rewards->ad = FakeRewards::Ad::Pending;
    player->ChangeStateWithAds(Ads(), false, true, false);
    Frames(3);
    ASSERT_EQ(rewards->requests.size(), 1u);
    BattleManager::isInCutSceneUltimate = true; // a cinematic ultimate began before the ad came back
    rewards->pendingSuccess();
    BattleManager::isInCutSceneUltimate = false;
    EXPECT_EQ(player->stateID(), StateID::IdleStateID);
    EXPECT_FALSE(BattleMenu::isPause);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0);
    EXPECT_FALSE(player->AdRequestPending());
}

TEST_F(UltimateAdGateTest, DecliningTheAdLeavesTheFighterInItsState) {
    rewards->ad = FakeRewards::Ad::Missed;
    Script().SetAxis("Horizontal", 1.0f);
    Frames(2);
    ASSERT_EQ(player->stateID(), StateID::MoveForwardStateID);
    player->ChangeStateWithAds(Ads(), false, true, false);
    Frames(4);
    EXPECT_EQ(rewards->requests.size(), 1u);
    EXPECT_EQ(player->stateID(), StateID::MoveForwardStateID);
    EXPECT_FALSE(BattleMenu::isPause);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0);
}

TEST_F(UltimateAdGateTest, DuringAHitStopTheAdWaitsForNormalSpeed) {
    rewards->ad = FakeRewards::Ad::Pending;
    engine::Time::SetTimeScale(0.0);
    player->ChangeStateWithAds(Ads(), false, true, false);
    Frames(10);
    EXPECT_TRUE(rewards->requests.empty());
    engine::Time::SetTimeScale(1.0);
    Frames(3);
    EXPECT_EQ(rewards->requests.size(), 1u);
}

TEST_F(UltimateAdGateTest, ASecondPressWhileTheFirstAdIsOnItsWayIsIgnored) {
    rewards->ad = FakeRewards::Ad::Pending;
    player->ChangeStateWithAds(Ads(), false, true, false);
    player->ChangeStateWithAds(Ads(), false, true, false);
    Frames(4);
    player->ChangeStateWithAds(Ads(), false, true, false);
    Frames(4);
    EXPECT_EQ(rewards->requests.size(), 1u);
    rewards->pendingMiss();
    player->ChangeStateWithAds(Ads(), false, true, false);
    Frames(4);
    EXPECT_EQ(rewards->requests.size(), 2u);
}

TEST_F(UltimateAdGateTest, TheTutorialsForcedAdEntersAtOnceAndARefusedStateAsksNothing) {
    player->ChangeStateWithAds(Ads(), true, true, false);
    EXPECT_EQ(player->stateID(), StateID::UltimateAdsCutSceneTimeLineStateID);
    ASSERT_TRUE(Until([&] { return player->stateID() == StateID::IdleStateID; }, 600));
    player->ChangeStateWithAds(Ads(), false, false, false);
    player->SetHP(0);
    player->ChangeStateWithAds(Ads(), false, true, false);
    Frames(4);
    EXPECT_TRUE(rewards->requests.empty());
}

TEST_F(UltimateAdGateTest, TheAdButtonAsksFromIdle) {
    rewards->ad = FakeRewards::Ad::Pending;
    Script().Tap("ULTIMATE_ADS");
    Frames(4);
    EXPECT_EQ(rewards->requests.size(), 1u);
    rewards->pendingMiss();
}

} // namespace
} // namespace fighttest
