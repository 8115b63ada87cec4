// The ultimate by ad: the ad is asked for only once game time runs at normal speed, the battle is paused while
// it shows, the state changes only after a watched ad, and one request at a time per fighter. A watched ad
// waits for a move or cinematic that began meanwhile to end; only the end of the fight drops it.
#include "fight/FightTestEnv.h"

#include "fight/BattleManager.h"
#include "fight/BattleMenu.h"
#include "skills/BaseSkill.h"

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

TEST_F(UltimateAdGateTest, AnAdWatchedWhileACinematicPlaysWaitsForItsEnd) {
    rewards->ad = FakeRewards::Ad::Pending;
    player->ChangeStateWithAds(Ads(), false, true, false);
    Frames(3);
    ASSERT_EQ(rewards->requests.size(), 1u);
    BattleManager::isInCutSceneUltimate = true; // a cinematic ultimate began before the ad came back
    rewards->pendingSuccess();
    EXPECT_FALSE(BattleMenu::isPause);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0);
    Frames(5);
    EXPECT_EQ(player->stateID(), StateID::IdleStateID); // one cinematic at a time
    EXPECT_TRUE(player->AdRequestPending());
    player->ChangeStateWithAds(Ads(), false, true, false); // the watched ad is still owed: no second ad
    BattleManager::isInCutSceneUltimate = false;
    Frames(1);
    EXPECT_EQ(player->stateID(), StateID::UltimateAdsCutSceneTimeLineStateID);
    EXPECT_FALSE(player->AdRequestPending());
    EXPECT_EQ(rewards->requests.size(), 1u);
}

// The press and the ad are two frames apart: a skill or an in-fight ultimate pressed in between plays to its
// own end, and the ad's cinematic follows.
struct BetweenPressAndGrant {
    const char* name;
    const char* button;
    StateID state;
};
void PrintTo(const BetweenPressAndGrant& c, std::ostream* out) { *out << c.name; }

class UltimateAdGrantTest : public UltimateAdGateTest, public ::testing::WithParamInterface<BetweenPressAndGrant> {
protected:
    BaseSkill* Running() {
        return GetParam().state == StateID::NormalSkillStateID ? player->normalSkillState->skillData.Get()
                                                               : player->ultimateState->_ultimateData.Get();
    }
    // The ad pressed, then the move; the ad watched while the move runs.
    BaseSkill* PressBothThenWatch() {
        rewards->ad = FakeRewards::Ad::Pending;
        player->SetMP(player->maxMP);
        Script().Tap("ULTIMATE_ADS");
        Frames(1);
        Script().Tap(GetParam().button);
        Frames(3);
        EXPECT_EQ(rewards->requests.size(), 1u);
        EXPECT_EQ(player->stateID(), GetParam().state);
        BaseSkill* skill = Running();
        if (rewards->pendingSuccess) rewards->pendingSuccess();
        return skill;
    }
    void ExpectDroppedWhenKnockedOut(bool playerDown) {
        ASSERT_NE(PressBothThenWatch(), nullptr);
        engine::LogCapture log;
        (playerDown ? player : enemy)->SetHP(0);
        Frames(30);
        EXPECT_NE(player->stateID(), StateID::UltimateAdsCutSceneTimeLineStateID);
        EXPECT_FALSE(BattleManager::isInCutSceneUltimate);
        EXPECT_FALSE(player->AdRequestPending());
        int dropped = 0;
        for (const engine::LogLine& line : log.Lines())
            dropped += line.level == engine::LogLevel::Info && line.text.find("ultimate by ad") != std::string::npos;
        EXPECT_EQ(dropped, 1);
    }
};

TEST_P(UltimateAdGrantTest, TheMoveRunsToItsEndThenTheAdsCinematicPlays) {
    BaseSkill* skill = PressBothThenWatch();
    ASSERT_NE(skill, nullptr);
    Frames(2);
    EXPECT_EQ(player->stateID(), GetParam().state); // not cut
    EXPECT_TRUE(skill->GetGameObject()->ActiveInHierarchy());
    EXPECT_TRUE(player->AdRequestPending());
    EXPECT_FALSE(BattleManager::isInCutSceneUltimate);
    ASSERT_TRUE(Until([&] { return player->stateID() != GetParam().state; }, 900));
    EXPECT_FALSE(skill->GetGameObject()->ActiveInHierarchy()); // it ended by itself, back in its pool
    ASSERT_TRUE(Until([&] { return player->stateID() == StateID::UltimateAdsCutSceneTimeLineStateID; }, 2));
    EXPECT_TRUE(BattleManager::isInCutSceneUltimate);
    EXPECT_FALSE(player->AdRequestPending());
    // The ad's cinematic then ends as usual.
    EXPECT_TRUE(Until([&] { return player->stateID() == StateID::IdleStateID; }, 900));
}

TEST_P(UltimateAdGrantTest, AKnockOutOfThePlayerWhileTheMoveRunsDropsTheGrantWithOneLine) {
    ExpectDroppedWhenKnockedOut(true);
}

TEST_P(UltimateAdGrantTest, AKnockOutOfTheOpponentWhileTheMoveRunsDropsTheGrantWithOneLine) {
    ExpectDroppedWhenKnockedOut(false);
}

TEST_P(UltimateAdGrantTest, ABattleUnloadedWhileTheGrantWaitsSaysSo) {
    ASSERT_NE(PressBothThenWatch(), nullptr);
    engine::LogCapture log;
    engine->Destroy(player->GetGameObject());
    Frames(1);
    EXPECT_TRUE(log.Contains("the battle was unloaded before the watched ultimate by ad could play; dropped"));
}

INSTANTIATE_TEST_SUITE_P(Moves, UltimateAdGrantTest,
                         ::testing::Values(BetweenPressAndGrant{"Skill", "KI", StateID::NormalSkillStateID},
                                           BetweenPressAndGrant{"Ultimate", "ULTIMATE", StateID::UltimateStateID}),
                         [](const auto& info) { return std::string(info.param.name); });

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
