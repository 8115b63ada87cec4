// The computer opponent: the record it fights with, its seeded rolls and draws, its idle, walking and
// chaining decisions, the damage's and the 10-second clock's push toward the energy moves, and whole seeded
// fights against an idle player.
#include "fight/FightTestEnv.h"

#include <algorithm>
#include <tuple>

#include "data/tables/ConfigShowNpcOnMatch.h"
#include "engine/core/Random.h"
#include "fight/ai/AIControl.h"
#include "fight/character/NpcControl.h"
#include "services/remote/GameRemoteConfig.h"

namespace fighttest {
namespace {

// Works on the opponent's AIControl in two ways: a test calls one decision directly and reads the
// task, delay or state it leaves, or it steps frames and watches what state the enemy enters.
// Fight has to come before AI(), since AI() reaches through the enemy character, and tuning is
// then written straight into aiParam. What the opponent reads while it is being set up, such as
// the level record, the config table and the game mode, must be in place before Fight, or InitData
// has to be called again. GlobalInfo, the config tables and the random generator are shared,
// global state.
class AIControlTest : public FightTest {
protected:
    void SetUp() override {
        FightTest::SetUp();
        enemyThinks = true;
    }
    // Looked up afresh on each call, so no reference outlives a second Fight. The cast is to a
    // reference and throws if the enemy is not an NpcControl.
    AIControl& AI() { return *dynamic_cast<NpcControl&>(*enemy).aiControl; }
    GameRemoteConfig* Remote() { return engine::GameObject::Create("Remote")->AddComponent<GameRemoteConfig>(); }
    // A level record naming an AI id.
    static void Level(int32_t indexAI) {
        // Only indexAI is filled in. The record lives in GlobalInfo, so this may be called before
        // Fight; called after it, it takes effect at the next InitData.
        auto level = std::make_shared<ConfigShowNpcOnMatchRecord>();
        level->indexAI = indexAI;
        GlobalInfo::currentConfigShowNpc = level;
    }
    // Tuning that attacks at every chance.
    void Eager() {
        // These values go into the AI's own aiParam, so call this after Fight. A think delay of
        // 0.1 s is six frames at 60 per second, well within the 120-frame waits of the tests.
        AIControl& ai = AI();
        ai.aiParam.melee_rate = 100;
        ai.aiParam.atk_combo_rate = 100;
        ai.aiParam.stop_atk_rate = 0;
        ai.aiParam.think_delay = 0.1f;
        ai.aiParam.action_delay = 0.0f;
    }
};

// ---- the record ----------------------------------------------------------------------------------------------

TEST_F(AIControlTest, TheLosingStreakLowersTheLevelsIdOnlyUnderTheRemoteRule) {
    GameRemoteConfig* remote = Remote();
    Fight("Corvin", "Talvok");
    // streak, remote rule, the level's id, the id fought with (9 records: 0..8)
    const std::tuple<int, bool, int, int> cases[] = {
        {0, true, 5, 5}, {1, true, 5, 5}, {2, true, 5, 4}, {3, true, 1, 0}, {3, true, 5, 3},
        {4, true, 5, 2}, {5, true, 2, 0}, {0, true, 12, 8}, {3, false, 5, 5}, {5, false, 1, 1}};
    // From the second loss on, each loss takes one id off. Streak 4 on level id 5 gives 5 - 3 = 2;
    // streak 3 on id 1 would give -1 and stops at 0. An id past the table, 12, comes down to the
    // last one, 8, even with no streak.
    for (auto [streak, rule, level, expected] : cases) {
        GlobalInfo::loseCounter = streak;
        remote->canNewRuleChangeDifficult = rule;
        EXPECT_EQ(AI().GetIndexAI(level), expected) << "streak " << streak << (rule ? " with" : " without") << " the rule";
        EXPECT_EQ(AI().indexAI, expected);
    }
    // GlobalInfo outlives the test, and the last case leaves a streak of 5 in it.
    GlobalInfo::loseCounter = 0;
}

TEST_F(AIControlTest, TheFirstBattleFightsWithIdZeroAndALevelWithItsOwnRecord) {
    Fight("Corvin", "Talvok");
    // Fight has already set the AI up without this level, hence the InitData by hand on the next
    // line.
    Level(4);
    AI().InitData(dynamic_cast<NpcControl*>(enemy)); // one battle played: the level's record
    EXPECT_EQ(AI().aiParam.id, 4);
    EXPECT_EQ(AI().indexAI, 4);
    EXPECT_EQ(AI().maxAtkCombo, static_cast<float>(enemy->animInfo->listConfigCombat.size()));
    EXPECT_EQ(AI().currentTask, TaskIndex::None);

    // Level 4 is still set here, so getting id 0 shows that the check for a first battle goes
    // before the level's record.
    record->SetData(""); // a new player: no battle played yet
    AI().InitData(dynamic_cast<NpcControl*>(enemy));
    EXPECT_EQ(AI().aiParam.id, 0);
    EXPECT_EQ(AI().indexAI, 0);
}

TEST_F(AIControlTest, WithoutALevelRecordAHardRecordIsDrawnAHalfAQuarterAndAQuarter) {
    Fight("Corvin", "Talvok");
    // With a level record present InitData would take that record and never reach the draw.
    GlobalInfo::currentConfigShowNpc.reset();
    engine::Random::Global().Seed(11);
    int counts[3] = {0, 0, 0};
    const int draws = 4000;
    for (int i = 0; i < draws; ++i) {
        AI().InitData(dynamic_cast<NpcControl*>(enemy));
        // These two must be ASSERTs: the index goes straight into a three-element array below.
        ASSERT_GE(AI().indexAI, 0);
        ASSERT_LT(AI().indexAI, 3);
        ++counts[AI().indexAI];
        EXPECT_EQ(AI().aiParam.diffcult, static_cast<int32_t>(GameDifficult::HARD));
    }
    // With 4000 draws the standard deviation of a share of one half is about 0.008, and of a
    // quarter about 0.007, so 0.03 is more than three deviations. The fixed seed makes the result
    // repeatable.
    EXPECT_NEAR(counts[0] / double(draws), 0.5, 0.03);
    EXPECT_NEAR(counts[1] / double(draws), 0.25, 0.03);
    EXPECT_NEAR(counts[2] / double(draws), 0.25, 0.03);
}

TEST_F(AIControlTest, ALevelIdWithoutARecordTakesTheNearestAndSaysSo) {
    // The table is copied before the erase and the pointer swapped, so whoever shares the loaded
    // table does not see a record vanish. Ids equal positions here, so begin() + 4 is id 4.
    auto table = std::make_shared<ConfigAI>(*ConfigDataManager::configAI);
    table->records.erase(table->records.begin() + 4); // ids 0..3, 5..8
    ConfigDataManager::configAI = table;
    Level(4);
    // The capture has to open before Fight, because the message is logged while Fight sets the
    // opponent up.
    engine::LogCapture log;
    Fight("Corvin", "Talvok");
    EXPECT_TRUE(log.Contains("ConfigAI has no record with id 4"));
    // Ids 3 and 5 are both one away from 4, so either counts as the nearest.
    EXPECT_TRUE(AI().aiParam.id == 3 || AI().aiParam.id == 5) << AI().aiParam.id;
    // ... and the fight goes on.
    Referee();
    Frames(120);
    EXPECT_FALSE(enemy->isDead());
}

// ---- rolls and the idle decision -------------------------------------------------------------------------------

TEST_F(AIControlTest, NoMeleeRateOrNoComboRateGivesNoTask) {
    Fight("Corvin", "Talvok", -3.0f, 3.0f);
    // Each pair zeroes one rate and leaves the other at 100, so a single zero must be enough to
    // hold the AI back.
    for (auto [melee, combo] : {std::pair{0, 100}, std::pair{100, 0}}) {
        AI().aiParam.melee_rate = melee;
        AI().aiParam.atk_combo_rate = combo;
        Release();
        for (int frame = 0; frame < 300; ++frame) {
            Frames(1);
            // Checked on each frame, since a task taken up and dropped again would not show at the
            // end.
            ASSERT_EQ(AI().currentTask, TaskIndex::None) << "melee " << melee << ", combo " << combo;
        }
        EXPECT_EQ(enemy->stateID(), StateID::IdleStateID);
    }
}

TEST_F(AIControlTest, TheThinkDelayForTwoSecondsLiesBetweenPointSixAndTwo) {
    Fight("Corvin", "Talvok", -3.0f, 3.0f);
    engine::Random::Global().Seed(3);
    AI().aiParam.think_delay = 2.0f;
    AI().aiParam.melee_rate = 0; // no task: each call draws a new delay
    float low = 10.0f, high = 0.0f;
    for (int i = 0; i < 2000; ++i) {
        // A negative delay counts as run out, so the next call decides at once and draws again.
        AI().mDelayThink = -1.0f;
        AI().IdleStateThinking(false);
        low = std::min(low, AI().mDelayThink);
        high = std::max(high, AI().mDelayThink);
    }
    EXPECT_GE(low, 0.6f);
    EXPECT_LE(high, 2.0f);
    // The two bounds above would also pass for a constant delay. These two show that the draws
    // come within 0.05 of both ends of the range, which is 0.3 to 1 times think_delay.
    EXPECT_LT(low, 0.65f);
    EXPECT_GT(high, 1.95f);
}

TEST_F(AIControlTest, AForcedSkillWithoutEnergyDropsTheForceAndAttacksWithEnergyItCasts) {
    Fight("Corvin", "Talvok", -1.0f, 1.0f);
    Eager();
    AI().canForceSkillMove = true;
    // With no energy the forced skill cannot be paid for. The force must then be dropped, or the
    // opponent would stand waiting for a skill it cannot cast.
    enemy->SetMP(0.0f);
    Release();
    ASSERT_TRUE(Until([&] { return !AI().canForceSkillMove; }, 120));
    EXPECT_EQ(AI().currentTask, TaskIndex::WantToAtk);
    EXPECT_TRUE(Until([&] { return enemy->stateID() == StateID::AtkComboStateID; }, 120));

    // The combo of the first half is still on, so state and task are put back by hand. The same
    // force, now with full energy, has to end in the skill.
    enemy->ChangeState(enemy->idleState.get(), false);
    AI().ForceStopTask();
    AI().canForceSkillMove = true;
    enemy->SetMP(enemy->maxMP);
    EXPECT_TRUE(Until([&] { return enemy->stateID() == StateID::NormalSkillStateID; }, 120));
}

TEST_F(AIControlTest, InTrainingTheOpponentNeverLeavesIdle) {
    record->SetCurrentGameMode(GameMode::TRAINING);
    Fight("Corvin", "Talvok", -3.0f, 3.0f);
    Eager();
    AI().RestartUltimateClock();
    Release();
    // 600 frames are 10 s, the span after which the ultimate clock would otherwise allow the
    // energy move.
    for (int frame = 0; frame < 600; ++frame) {
        Frames(1);
        ASSERT_EQ(enemy->stateID(), StateID::IdleStateID) << "frame " << frame;
    }
    // The clock stays at -1, its stopped value, although RestartUltimateClock was called above.
    EXPECT_EQ(AI().runingTimeCheckUseUltimate, -1.0f);
    EXPECT_FALSE(AI().canUseUltimateMove);
    // The battle screen may still drive it.
    AI().ForceChangeTask(TaskIndex::WantToAtk);
    // With the delay at 0 the single call below acts at once. The fighters stand 6 units apart, so
    // the attack task begins with a walk.
    AI().mDelayThink = 0.0f;
    AI().IdleStateThinking(true);
    EXPECT_EQ(enemy->stateID(), StateID::MoveBackwardStateID); // walking toward the player on its left
}

TEST_F(AIControlTest, OutOfRangeItWalksInAndStrikesInRange) {
    Fight("Corvin", "Talvok", -3.0f, 3.0f);
    Eager();
    Release();
    ASSERT_TRUE(Until([&] { return enemy->stateID() == StateID::MoveBackwardStateID; }, 120));
    Frames(1); // the walk's own thinking sets the direction
    EXPECT_LT(dynamic_cast<NpcControl&>(*enemy).MoveDirection().x, 0.0f);
    // Taken when the walk has already begun, so the comparison below shows that the opponent kept
    // moving left until it struck.
    const float x = enemy->Trans().Position().x;
    ASSERT_TRUE(Until([&] { return enemy->stateID() == StateID::AtkComboStateID; }, 600));
    EXPECT_LT(enemy->Trans().Position().x, x);
    // The distance is read after the combo has started, hence the 0.2 on top of melee_range.
    EXPECT_LT(AI().GetOpDistance(), AI().aiParam.melee_range + 0.2f);
}

// ---- chaining ---------------------------------------------------------------------------------------------------

TEST_F(AIControlTest, TheTutorialNeverChains) {
    Fight("Corvin", "Talvok", -0.6f, 0.6f);
    record->SetStepTutorialBattle(0);
    Eager();
    Release();
    enemy->ChangeState(enemy->AtkComboStep(0), false);
    // Outside the tutorial a landed step with this flag chains at once, as the next test shows, so
    // the refusal below comes from the tutorial step alone.
    enemy->isHitAtkOP = true;
    EXPECT_FALSE(AI().AtkComboThinking(0));
    EXPECT_EQ(enemy->currentState, enemy->AtkComboStep(0));
    // Whole combos: never past the first step.
    for (int frame = 0; frame < 600; ++frame) {
        Frames(1);
        ASSERT_NE(enemy->currentState, enemy->AtkComboStep(1)) << "frame " << frame;
    }
}

TEST_F(AIControlTest, ALandedStepChainsAtOnceABlockedOneAfterFiftyMillisecondsUnlessTheRollEndsIt) {
    Fight("Corvin", "Talvok", -0.6f, 0.6f);
    Release();
    // Landed.
    enemy->ChangeState(enemy->AtkComboStep(0), false);
    enemy->isHitAtkOP = true;
    EXPECT_TRUE(AI().AtkComboThinking(0));
    EXPECT_EQ(enemy->currentState, enemy->AtkComboStep(1));
    // Blocked, the roll keeps the combo going: step 2 comes 0.05 s later.
    AI().aiParam.counter_block_rate = 0;
    enemy->ChangeState(enemy->AtkComboStep(0), false);
    // The landed flag is off, so only the blocked path can answer.
    enemy->isHitAtkOP = false;
    enemy->isHitAtkBlock = true;
    AI().currentTask = TaskIndex::WantToAtk;
    EXPECT_TRUE(AI().AtkComboThinking(0));
    EXPECT_TRUE(AI().isChangingState);
    // 0.05 s is exactly three frames. The checks stand at two and four frames, clear of any
    // rounding on the third.
    Frames(2); // 0.033 s
    EXPECT_EQ(enemy->currentState, enemy->AtkComboStep(0));
    Frames(2); // 0.067 s
    EXPECT_EQ(enemy->currentState, enemy->AtkComboStep(1));
    EXPECT_FALSE(AI().isChangingState);
    // Blocked, the roll ends it.
    AI().aiParam.counter_block_rate = 100;
    enemy->ChangeState(enemy->AtkComboStep(0), false);
    enemy->isHitAtkBlock = true;
    // True here as well: the result says that the call made or scheduled a state change, not that
    // the combo goes on.
    EXPECT_TRUE(AI().AtkComboThinking(0));
    EXPECT_EQ(enemy->stateID(), StateID::IdleStateID);
    EXPECT_EQ(AI().currentTask, TaskIndex::None);
    // The last step never chains.
    const int last = static_cast<int>(enemy->atkComboState.size()) - 1;
    enemy->ChangeState(enemy->AtkComboStep(last), false);
    AI().currentTask = TaskIndex::WantToAtk;
    // The step has landed, so the refusal is due to its being the last one. False does not mean
    // that nothing happened: the attack task is cleared all the same.
    enemy->isHitAtkOP = true;
    EXPECT_FALSE(AI().AtkComboThinking(last));
    EXPECT_EQ(AI().currentTask, TaskIndex::None);
}

TEST_F(AIControlTest, AHitReactionCancelsADelayedChange) {
    Fight("Corvin", "Talvok", -0.6f, 0.6f);
    Release();
    AI().currentTask = TaskIndex::WantToAtk;
    // With a delay the change is only scheduled, and isChangingState marks it as pending.
    AI().ExecuteState(enemy->AtkComboStep(1), 0.5f);
    ASSERT_TRUE(AI().isChangingState);
    enemy->ChangeState(enemy->hittedState.get(), false);
    EXPECT_FALSE(AI().isChangingState);
    EXPECT_EQ(AI().currentTask, TaskIndex::None);
    // 40 frames are 0.67 s, past the 0.5 s of the delay, so a change that was still pending would
    // have come by now.
    Frames(40);
    EXPECT_NE(enemy->currentState, enemy->AtkComboStep(1));
}

// ---- the 10-second clock ----------------------------------------------------------------------------------------

TEST_F(AIControlTest, TheClockAllowsTheUltimateAfterTenSecondsAndAReactionStopsAndRestartsIt) {
    Fight("Corvin", "Talvok", -3.0f, 3.0f);
    EXPECT_EQ(AI().runingTimeCheckUseUltimate, -1.0f); // stopped until a reaction or an ultimate
    Release();
    // A blow: the clock stops; leaving the reaction restarts it at 0.
    AI().runingTimeCheckUseUltimate = 4.0f;
    // Set to true so that the blow has something to take away.
    AI().canUseUltimateMove = true;
    enemy->ChangeState(enemy->hittedState.get(), false);
    EXPECT_EQ(AI().runingTimeCheckUseUltimate, -1.0f);
    EXPECT_FALSE(AI().canUseUltimateMove);
    enemy->ChangeState(enemy->idleState.get(), false);
    EXPECT_EQ(AI().runingTimeCheckUseUltimate, 0.0f);
    // With a task whose think delay is long the clock runs in idle.
    AI().currentTask = TaskIndex::WantToAtk;
    // 100 s is far longer than the 610 frames run below, so no decision takes the opponent out of
    // idle while the clock is measured.
    AI().mDelayThink = 100.0f;
    Frames(540); // 9 s
    EXPECT_FALSE(AI().canUseUltimateMove);
    EXPECT_NEAR(AI().runingTimeCheckUseUltimate, 9.0f, 0.05f);
    // 540 + 70 frames are about 10.17 s. On passing ten seconds the clock grants the ultimate and
    // stops itself at -1.
    Frames(70);
    EXPECT_TRUE(AI().canUseUltimateMove);
    EXPECT_EQ(AI().runingTimeCheckUseUltimate, -1.0f);
    // The next task is the ultimate.
    AI().ForceStopTask();
    // ForceStopTask must leave canUseUltimateMove alone, as the new task is chosen by it.
    AI().GetNewTask();
    EXPECT_EQ(AI().currentTask, TaskIndex::WantToUltimateMove);
}

TEST_F(AIControlTest, LeavingTheUltimateOrTheSkillDropsItsForce) {
    Fight("Corvin", "Talvok", -3.0f, 3.0f);
    Release();
    enemy->SetMP(enemy->maxMP);
    AI().canForceUltimateMove = true;
    enemy->counterPercentCanForceUltimateNpc = 0.3f;
    // The state is entered and left without a frame in between, so the reset has to hang on
    // leaving the state and not on its animation running out. The nonzero counter set above makes
    // the reset visible.
    enemy->ChangeState(enemy->ultimateState.get(), false);
    enemy->ChangeState(enemy->idleState.get(), false);
    EXPECT_FALSE(AI().canForceUltimateMove);
    EXPECT_EQ(AI().runingTimeCheckUseUltimate, 0.0f);
    EXPECT_EQ(enemy->counterPercentCanForceUltimateNpc, 0.0f);
    AI().canForceSkillMove = true;
    enemy->counterPercentCanForceSkillNpc = 0.2f;
    enemy->ChangeState(enemy->normalSkillState.get(), false);
    enemy->ChangeState(enemy->idleState.get(), false);
    EXPECT_FALSE(AI().canForceSkillMove);
    EXPECT_EQ(enemy->counterPercentCanForceSkillNpc, 0.0f);
}

// ---- whole fights -----------------------------------------------------------------------------------------------

TEST_F(AIControlTest, TheAIBeatsAnIdlePlayerAndASeedGivesTheSameFightTwice) {
    std::vector<std::tuple<int, BaseCharacter*, int>> runs;
    for (int run = 0; run < 2; ++run) {
        engine::LogCapture log;
        Fight("Corvin", "Talvok", -2.0f, 2.0f);
        FightReferee* referee = Referee();
        player->SetHP(player->maxHP / 5); // a short fight
        int frames = 0;
        // The cap of 3600 frames, one minute, keeps a fight without a knock-out from looping for
        // ever.
        while (!referee->Ended() && frames < 60 * 60) {
            Frames(1);
            ++frames;
        }
        ASSERT_TRUE(referee->Ended()) << "no knock-out in a minute";
        EXPECT_EQ(referee->Winner(), enemy);
        for (const engine::LogLine& line : log.Lines())
            if (line.level != engine::LogLevel::Info) ADD_FAILURE() << line.text;
        runs.emplace_back(frames, referee->Winner() == enemy ? enemy : player, enemy->counterHitOpponent);
        // The fixture is taken down and built again by hand so that the second fight starts from
        // the same state as the first. The loop ends on a SetUp, which leaves a live fixture for
        // the framework's own TearDown.
        TearDown();
        SetUp();
    }
    EXPECT_EQ(std::get<0>(runs[0]), std::get<0>(runs[1]));
    EXPECT_EQ(std::get<2>(runs[0]), std::get<2>(runs[1]));
    // Two fights without a single hit would also be equal, so the count must be above zero.
    EXPECT_GT(std::get<2>(runs[0]), 0);
}

} // namespace
} // namespace fighttest
