// The combo steps: timings in and out of reach, the dash, the hit window (once on a landed hit, again and
// again on a guard), the chain window's choices and its fall back to idle, the follow-up push, a knocked-out
// opponent, and a step whose clip is broken.
#include "fight/FightTestEnv.h"

#include "data/tables/GameLoadData.h"

namespace fighttest {
namespace {

// Drives single combo steps of a staged fight and compares each step's runtime fields with the
// record it was built from. The tests share one order: edit the record if needed, start the fight,
// release the fighters, enter a step, then run frames of 1/60 s. Entry fixes the timings, so
// reach, energy or knock-out must be arranged beforehand if entry is to see them. After that the
// step's own clock decides when it hits, chains or returns to idle, and scripted taps or the
// opponent's guard steer the outcome.
class ComboStateTest : public FightTest {
protected:
    // The index counts from zero, so Step(player, 1) is the second step of the chain, the one the
    // log calls step 2.
    CharacterAtkComboState* Step(BaseCharacter* f, int i) { return f->AtkComboStep(i); }
    const BaseConfigHitData& Config(BaseCharacter* f, int i) { return *Step(f, i)->Config(); }
    // Puts the player at x (the opponent stays where it is), lets the probes run, then enters step i.
    void Enter(int i, float playerX) {
        player->Trans().SetPosition(glm::vec3(playerX, 0.0f, 0.0f));
        // These two frames also move the game clock to 2/60 s, an offset the dash timeout test has
        // to add to its expected time.
        Frames(2);
        player->ChangeState(Step(player, i), false);
    }
    // Frames until the player leaves the step; the step's clock when it did.
    float RunUntilLeft(CharacterAtkComboState* step, int maxFrames = 300) {
        // The clock is sampled before each frame, so the result is the last value seen while the
        // step was still current. The real exit can lie up to one frame later, which is why
        // callers add 1/60 before comparing. If the step is not current at the call, the result is
        // 0.
        float last = 0.0f;
        for (int f = 0; f < maxFrames && player->currentState == step; ++f) {
            last = step->runDeltalTime;
            Frames(1);
        }
        return last;
    }
};

// The fighters stand 6 apart. The hit window is only divided by the play speed here, with no start
// offset taken off, unlike the in-reach case.
TEST_F(ComboStateTest, OutOfReachAStepUsesTheMissTimingsAndItsClipStartsAtOnce) {
    Fight("Corvin", "Talvok", -3.0f, 3.0f);
    Release();
    Enter(1, -3.0f); // step 2 has no dash
    CharacterAtkComboState* step = Step(player, 1);
    const BaseConfigHitData& c = Config(player, 1);
    EXPECT_TRUE(step->ClipStarted());
    // The record holds times in clip seconds and the step's clock runs in game seconds, so each is
    // divided by the play speed: 0.6 s in the clip at speed 1.5 is due at 0.4 s.
    EXPECT_FLOAT_EQ(step->_durationToNextCombat, c.duationNextCombatMiss / c.speedAnimOnStart);
    EXPECT_FLOAT_EQ(step->mDurationStartHit, c.checkEventHitted.x / c.speedAnimOnStart);
    EXPECT_FLOAT_EQ(step->mDurationEndHit, c.checkEventHitted.y / c.speedAnimOnStart);
    EXPECT_FLOAT_EQ(step->_durationAnim, player->ClipLength(c.nameAnimOriginal) / c.speedAnimOnStart);
}

TEST_F(ComboStateTest, InReachWithoutADashTheStepShiftsItsWindowsByTheSkippedTime) {
    // The record is edited before the fight starts, and the reference is kept so that the expected
    // values come from the same edited numbers.
    ConfigHitDataCombat& moved = EditStep("Corvin", 1);
    moved.durationStartWithFrame = 0.05f;
    moved.speedAnimOnStart = 2.0f;
    Fight("Corvin", "Talvok", -1.0f, 0.4f);
    Release();
    Enter(1, -1.0f);
    CharacterAtkComboState* step = Step(player, 1);
    ASSERT_TRUE(player->isHitAtkOpponent());
    EXPECT_FLOAT_EQ(step->_durationToNextCombat, (moved.duationNextCombat - 0.05f) / 2.0f);
    EXPECT_FLOAT_EQ(step->mDurationStartHit, (moved.checkEventHitted.x - 0.05f) / 2.0f);
    // The length is not shortened by the skipped time; it stays the whole clip divided by the
    // speed.
    EXPECT_FLOAT_EQ(step->_durationAnim, player->ClipLength(moved.nameAnimOriginal) / 2.0f);
}

TEST_F(ComboStateTest, TheFirstStepDashesUpToTheOpponentAndStartsItsClipOnContact) {
    Fight("Corvin", "Talvok", -1.0f, 0.6f);
    Release();
    Enter(0, -1.0f); // 1.6 apart: in reach, not touching
    CharacterAtkComboState* step = Step(player, 0);
    // Without a dash speed in the record there would be no dash to observe, so the test stops here
    // rather than fail later for the wrong reason.
    ASSERT_GT(Config(player, 0).moveToNearOpponentInfo.speed, 0.0f);
    EXPECT_TRUE(step->mCanMoveOnOpponent);
    EXPECT_FALSE(step->ClipStarted());
    EXPECT_EQ(step->_durationToNextCombat, -1.0f); // the chain window is not open during a dash
    // An attack pressed in mid-dash must not chain. The check after the wait shows the same step
    // still current.
    Script().Tap("ATK");
    ASSERT_TRUE(Until([&] { return step->ClipStarted(); }, 60));
    EXPECT_EQ(player->currentState, step);
    EXPECT_FALSE(step->mCanMoveOnOpponent);
    EXPECT_LT(step->runDeltalTime, 0.05f); // the step's clock restarted with the clip
    // The player began at -1, so being past -0.95 proves that the dash really moved it.
    EXPECT_GT(player->Trans().Position().x, -0.95f);
}

// At a speed of 0.01 the dash covers only a hundredth of a unit per second, so contact never comes
// and only the time limit can start the clip.
TEST_F(ComboStateTest, ADashThatCannotArriveEndsAfterTheStepsLength) {
    EditStep("Corvin", 0).moveToNearOpponentInfo.speed = 0.01f;
    Fight("Corvin", "Talvok", -1.0f, 0.6f);
    Release();
    Enter(0, -1.0f);
    CharacterAtkComboState* step = Step(player, 0);
    ASSERT_TRUE(step->mCanMoveOnOpponent);
    // Read while the dash is still running, so that it is the limit the dash itself works under.
    const float d = step->_durationAnim;
    ASSERT_TRUE(Until([&] { return step->ClipStarted(); }, 120));
    // The expected moment is the two frames run by Enter plus the dash limit, with two frames of
    // tolerance because the change is only seen on frame boundaries.
    EXPECT_NEAR(engine::Time::GetTime(), 2.0 / 60.0 + d, 2.0 / 60.0);
}

// The fighters stay close for the whole hit window, so a step that kept testing after its hit
// would take the damage several times. Losing exactly one dmgCombo1 and counting one hit rule that
// out.
TEST_F(ComboStateTest, ALandedHitCountsOnceAndClosesTheWindow) {
    Fight("Corvin", "Talvok", -0.5f, 0.5f);
    Release();
    Enter(1, -0.5f);
    const int before = enemy->HP();
    RunUntilLeft(Step(player, 1));
    EXPECT_EQ(before - enemy->HP(), player->dmgCombo1);
    EXPECT_EQ(player->counterHitOpponent, 1);
    EXPECT_EQ(enemy->stateID(), StateID::HittedStateID);
}

TEST_F(ComboStateTest, ABlockedHitLeavesTheWindowOpenAndTheGuardReactsAgain) {
    Fight("Corvin", "Talvok", -0.5f, 0.5f);
    Release();
    enemy->Input().blockHold = true; // the computer's controller is never refilled
    // The held guard only takes effect when the opponent's state runs, so it must be in the guard
    // before the blow starts.
    Frames(2);
    ASSERT_EQ(enemy->stateID(), StateID::BlockStateID);
    int blocks = 0;
    Enter(1, -0.5f);
    CharacterAtkComboState* step = Step(player, 1);
    const int before = enemy->HP();
    // Count the block sounds: each block reaction plays one.
    while (player->currentState == step) {
        const bool wasBlocked = player->isHitAtkBlock;
        // The flag is cleared before every frame, so finding it set afterwards means that this
        // very frame blocked again. Left alone, one block would be counted in each later frame
        // too.
        player->isHitAtkBlock = false;
        Frames(1);
        if (player->isHitAtkBlock) ++blocks;
        (void)wasBlocked;
    }
    EXPECT_EQ(enemy->HP(), before);
    // A single block would also leave the health untouched; two or more show that the window
    // stayed open.
    EXPECT_GE(blocks, 2);
    EXPECT_FALSE(player->isHitAtkOP);
    EXPECT_EQ(player->MP(), 0.0f); // a blocked hit gives no energy
}

TEST_F(ComboStateTest, ALandedHitGivesTheAttackerFiveEnergy) {
    Fight("Corvin", "Talvok", -0.5f, 0.5f);
    Release();
    Enter(1, -0.5f);
    RunUntilLeft(Step(player, 1));
    // The energy is compared exactly, so this also relies on the fighter starting with none.
    EXPECT_EQ(player->MP(), 5.0f);
}

TEST_F(ComboStateTest, AttackAfterALandedOrBlockedHitChainsAtOnceInTheHitWindow) {
    Fight("Corvin", "Talvok", -0.5f, 0.5f);
    Release();
    // Chaining inside the hit window is a choice of the step's record, and the test only means
    // something for a step that allows it.
    ASSERT_TRUE(Config(player, 1).canNextCombatWhenHittedOp);
    for (bool guard : {false, true}) {
        // The forced change takes the opponent out of the reaction left by the first round, so
        // that it can raise its guard in the second.
        enemy->ChangeState(enemy->idleState.get(), true);
        enemy->Input().blockHold = guard;
        Frames(2);
        Enter(1, -0.5f);
        CharacterAtkComboState* step = Step(player, 1);
        float last = 0.0f;
        for (int f = 0; f < 120 && player->currentState == step; ++f) {
            // Sampled before the frame that chains, so it is the clock just ahead of the change to
            // the next step.
            last = step->runDeltalTime;
            Script().Tap("ATK"); // pressed in every frame: the first frame after the hit chains
            Frames(1);
        }
        EXPECT_EQ(player->currentState, Step(player, 2)) << (guard ? "blocked" : "landed");
        EXPECT_LT(last, step->_durationToNextCombat) << "chained in the hit window, before the chain window";
        player->ChangeState(player->idleState.get(), false);
    }
}

TEST_F(ComboStateTest, WithoutInputAStepCrossFadesToIdleAtItsLengthAndLeavesAtItsIdleTime) {
    Fight("Corvin", "Talvok", -3.0f, 3.0f);
    Release();
    Enter(1, -3.0f);
    CharacterAtkComboState* step = Step(player, 1);
    const float toIdle = step->_durationToIdle;
    EXPECT_FLOAT_EQ(toIdle, step->_durationAnim + Config(player, 1).plusDuarationToIdle);
    // The flag falls when the fade to idle begins. The step itself is still current then and
    // leaves only at the later idle time.
    ASSERT_TRUE(Until([&] { return !step->mCanReturnIdle; }, 120));
    EXPECT_GE(step->runDeltalTime, step->_durationAnim - 1e-4f);
    EXPECT_EQ(player->currentState, step);
    const float left = RunUntilLeft(step);
    // One frame is added because the sample precedes the exit, and 1e-4 absorbs float rounding.
    EXPECT_GE(left + 1.0f / 60.0f, toIdle - 1e-4f);
    EXPECT_EQ(player->stateID(), StateID::IdleStateID);
}

// The idle time is settled on entry from isHitAtkOP, which the test sets by hand to stand for how
// the earlier steps went.
TEST_F(ComboStateTest, TheFinalStepAfterAMissReturnsAtItsLengthAfterAHitLater) {
    Fight("Corvin", "Talvok", -3.0f, 3.0f);
    Release();
    const int last = static_cast<int>(player->atkComboState.size()) - 1;
    player->isHitAtkOP = false;
    Enter(last, -3.0f);
    EXPECT_FLOAT_EQ(Step(player, last)->_durationToIdle, Step(player, last)->_durationAnim);
    player->ChangeState(player->idleState.get(), false);
    player->isHitAtkOP = true;
    // The state is changed directly because Enter would first run two frames between setting the
    // flag and entering the step.
    player->ChangeState(Step(player, last), false);
    EXPECT_FLOAT_EQ(Step(player, last)->_durationToIdle,
                    Step(player, last)->_durationAnim + Config(player, last).plusDuarationToIdle);
}

TEST_F(ComboStateTest, AttackInTheLastStepsChainWindowReturnsToIdleOnlyAtItsIdleTime) {
    Fight("Corvin", "Talvok", -3.0f, 3.0f);
    Release();
    const int last = static_cast<int>(player->atkComboState.size()) - 1;
    Enter(last, -3.0f);
    CharacterAtkComboState* step = Step(player, last);
    // The extra 0.02 s puts the tap clearly inside the chain window rather than on its edge.
    ASSERT_TRUE(Until([&] { return step->runDeltalTime >= step->_durationToNextCombat + 0.02f; }, 120));
    ASSERT_LT(step->runDeltalTime, step->_durationToIdle);
    Script().Tap("ATK");
    Frames(1);
    EXPECT_EQ(player->currentState, step); // no next step and not yet time
    const float left = RunUntilLeft(step);
    EXPECT_GE(left + 1.0f / 60.0f, step->_durationToIdle - 1e-4f);
}

TEST_F(ComboStateTest, InTheChainWindowTheSkillWinsOverAttack) {
    Fight("Corvin", "Talvok", -3.0f, 3.0f);
    Release();
    Enter(1, -3.0f);
    CharacterAtkComboState* step = Step(player, 1);
    // The skill must be affordable, or attack would have no rival in the frame where both are
    // pressed.
    player->SetMP(100.0f);
    ASSERT_TRUE(Until([&] { return step->runDeltalTime >= step->_durationToNextCombat; }, 120));
    Script().Tap("KI");
    Script().Tap("ATK");
    Frames(1);
    EXPECT_EQ(player->stateID(), StateID::NormalSkillStateID);
}

// The step has hit nothing at this distance, so a miss can still be chained once the chain window
// opens. Only the earlier chain in the hit window needs contact.
TEST_F(ComboStateTest, AttackInTheChainWindowGoesToTheNextStep) {
    Fight("Corvin", "Talvok", -3.0f, 3.0f);
    Release();
    Enter(1, -3.0f);
    CharacterAtkComboState* step = Step(player, 1);
    ASSERT_TRUE(Until([&] { return step->runDeltalTime >= step->_durationToNextCombat; }, 120));
    Script().Tap("ATK");
    Frames(1);
    EXPECT_EQ(player->currentState, Step(player, 2));
}

TEST_F(ComboStateTest, AStepEnteredAfterTheOpponentsKnockOutDoesNothing) {
    Fight("Corvin", "Talvok", -0.5f, 0.5f);
    Release();
    // The knock-out comes before entry. Two seconds of frames then bring no clip, no hit and no
    // return to idle, although the fighters stand within reach.
    enemy->SetHP(0);
    Enter(1, -0.5f);
    CharacterAtkComboState* step = Step(player, 1);
    Frames(120);
    EXPECT_EQ(player->currentState, step);
    EXPECT_FALSE(step->ClipStarted());
    EXPECT_EQ(player->counterHitOpponent, 0);
}

TEST_F(ComboStateTest, TheComputersLandedHitPushesItOnAfterTheDelayEvenWhileTouching) {
    Fight("Corvin", "Talvok", -0.5f, 0.5f);
    Release();
    Frames(2);
    CharacterAtkComboState* step = enemy->AtkComboStep(1);
    enemy->ChangeState(step, false);
    ASSERT_TRUE(Until([&] { return enemy->isHitAtkOP; }, 60));
    // The flag falls once the follow-up push has been given, so the velocity is read only after
    // that.
    ASSERT_TRUE(Until([&] { return !step->_canForceMore; }, 30));
    EXPECT_LT(enemy->physicHandler->rigidBody->Velocity().x, 0.0f); // toward the player on its left
}

TEST_F(ComboStateTest, LeavingAStepRestoresTheBodyAndThePlaySpeed) {
    Fight("Corvin", "Talvok", -0.5f, 0.5f);
    Release();
    const int last = static_cast<int>(player->atkComboState.size()) - 1;
    // If the step did not widen the body, the size checks would have nothing to restore.
    ASSERT_TRUE(Config(player, last).isUserExpenCollider);
    Enter(last, -3.0f);
    EXPECT_EQ(player->bodyCollider->size, Config(player, last).expenSizeCollider);
    player->ChangeState(player->idleState.get(), false);
    EXPECT_EQ(player->bodyCollider->size, player->originalSizeBodyCollider);
    EXPECT_EQ(player->KFE_Animator->playSpeed(), 1.0f);
}

TEST_F(ComboStateTest, AStepWithABrokenClipGoesBackToIdleWithAnError) {
    EditStep("Corvin", 1).nameAnimOriginal = "Corvin_no_such_clip";
    Fight("Corvin", "Talvok", -3.0f, 3.0f);
    Release();
    // Capturing starts after the fight is set up, so the one error counted comes from entering the
    // step.
    engine::LogCapture log;
    Enter(1, -3.0f);
    // Enter changes the state as its last action, so the return to idle happens within the entry
    // itself, with no frame needed.
    EXPECT_EQ(player->stateID(), StateID::IdleStateID);
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.Contains("combo step 2 has no usable record or clip ('Corvin_no_such_clip')"));
    Frames(30); // the fight goes on
    EXPECT_EQ(player->stateID(), StateID::IdleStateID);
}

} // namespace
} // namespace fighttest
