// A blow on a fighter: the guard against combo and skill blows, the reaction with its hit-stop (under pause,
// on a frozen victim, of 0 s), the wall reactions, the ground shakes, the wake-up, the knock-out and revival.
#include "fight/FightTestEnv.h"

#include "engine/tween/Tweens.h"
#include "fight/BattleMenu.h"
#include "fight/CameraShake.h"

namespace fighttest {
namespace {

// Delivers blows straight to a fighter, without waiting for an attack to connect, and watches what
// the victim, the camera and game time do. A test takes a copy of the attacker's first combo blow,
// adjusts it, hands it over through the fighter's own hit entry point and then runs frames. Most
// tests set the hit-stop to 0 so that stuns and clips can be measured in game time. The hit-stop
// tests measure by the unscaled clock, which goes on while the time scale is 0.
class HitReactionTest : public FightTest {
protected:
    // The base setup must come first, then the fight. The two closing frames let the probes run
    // and put the clock at 2/60 s, the offset that later time checks add.
    void SetUp() override {
        FightTest::SetUp();
        Fight("Corvin", "Talvok", -1.0f, 0.2f);
        Release();
        Frames(2);
    }
    // The first step's blow of the attacker (the opponent of `victim`).
    HitEvent Blow(BaseCharacter* victim) {
        // The blow is returned by value, so tests can change it without touching the attacker's
        // record. The cast is to a reference and throws if the first record is not a combo one.
        return dynamic_cast<const ConfigHitDataCombat&>(*victim->_opponent->animInfo->listConfigCombat.front()).hitEvent;
    }
    bool Hit(BaseCharacter* victim, const HitEvent& blow, float stun, bool skill) {
        // The contact point lies 1 above the victim's position. The stun passed here is added to
        // the blow's own plusDurationStun.
        return victim->OnGetHit(victim->Trans().Position() + glm::vec3(0, 1, 0), glm::vec3(1, 0, 0), blow, stun, skill);
    }
    // Any running tween on the camera's object counts as a shake, whatever started it.
    bool CameraShaking() { return engine::Tweens::IsTweening(stage->Camera()->GetGameObject()); }
};

TEST_F(HitReactionTest, AGuardBlocksAComboBlowButNotASkillBlow) {
    enemy->Input().blockHold = true;
    Frames(1);
    ASSERT_EQ(enemy->stateID(), StateID::BlockStateID);
    // For a combo blow the attacker must be in a combo step, so it is put there before the hit is
    // delivered by hand.
    player->ChangeState(player->AtkComboStep(1), false);
    const int hp = enemy->HP();
    // The call reports true for a blocked blow as well, so the result alone does not tell a block
    // from damage.
    EXPECT_TRUE(Hit(enemy, Blow(enemy), 0.5f, false));
    EXPECT_EQ(enemy->HP(), hp);
    EXPECT_TRUE(player->isHitAtkBlock);
    EXPECT_FALSE(player->isHitAtkOP);
    EXPECT_EQ(enemy->stateID(), StateID::BlockStateID);
    // A skill's blow: its owner is in the skill state, not in a combo step.
    player->SetMP(100.0f);
    player->ChangeState(player->normalSkillState.get(), false);
    EXPECT_TRUE(Hit(enemy, Blow(enemy), 0.5f, true));
    EXPECT_LT(enemy->HP(), hp);
    EXPECT_EQ(enemy->stateID(), StateID::HittedStateID);
    EXPECT_TRUE(player->isHitAtkOP);
}

TEST_F(HitReactionTest, AComboBlowStunsForThePlusAndTheStepsLengthThenTheVictimGetsUp) {
    HitEvent blow = Blow(enemy);
    // With a hit-stop, game time would stand still at first; 0 keeps the game clock running from
    // the blow on.
    blow.durationEffectHitted = 0.0f;
    Hit(enemy, blow, 0.5f, false);
    ASSERT_EQ(enemy->stateID(), StateID::HittedStateID);
    // With a plus of 0.1, the 0.5 passed in would give a stun of 0.6 s.
    EXPECT_FLOAT_EQ(enemy->hittedState->_durationStun, blow.plusDurationStun + 0.5f);
    ASSERT_TRUE(Until([&] { return enemy->stateID() == StateID::WakeUpStateID; }, 120));
    EXPECT_NEAR(engine::Time::GetTime(), 2.0 / 60.0 + blow.plusDurationStun + 0.5f, 2.0 / 60.0);
    // The wake-up lasts only 70 % of its clip: a clip of 1 s gives 0.7 s.
    EXPECT_FLOAT_EQ(enemy->wakeUpState->durationAnim, 0.7f * enemy->ClipLength(blow.wakeUpAnim));
    EXPECT_EQ(enemy->wakeUpState->nameAnimBase, blow.wakeUpAnimBase);
    ASSERT_TRUE(Until([&] { return enemy->stateID() == StateID::IdleStateID; }, 120));
}

TEST_F(HitReactionTest, ABlowWithoutAWakeUpSlotReturnsToIdleRightAfterTheStun) {
    HitEvent blow = Blow(enemy);
    blow.durationEffectHitted = 0.0f;
    blow.wakeUpAnimBase.clear();
    Hit(enemy, blow, 0.2f, false);
    ASSERT_TRUE(Until([&] { return enemy->stateID() != StateID::HittedStateID; }, 120));
    // One more frame is allowed for settling, and the fighter must be in idle by the end of it.
    Frames(1);
    EXPECT_EQ(enemy->stateID(), StateID::IdleStateID);
}

// The hold is measured in unscaled time, since game time does not move during it.
TEST_F(HitReactionTest, TheHitStopHoldsGameTimeForExactlyItsRealSeconds) {
    HitEvent blow = Blow(enemy);
    blow.durationEffectHitted = 0.1f;
    const double start = engine::Time::UnscaledTime();
    Hit(enemy, blow, 0.5f, false);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0);
    ASSERT_TRUE(Until([] { return engine::Time::TimeScale() == 1.0; }, 60));
    const double held = engine::Time::UnscaledTime() - start;
    EXPECT_GE(held, 0.1 - 1e-6);
    // The end is noticed on a frame, so a hold of 0.1 s may run over by up to one frame but must
    // never be shorter.
    EXPECT_LT(held, 0.1 + 1.0 / 60.0 + 1e-6);
    EXPECT_TRUE(enemy->hittedState->mCanNextState);
}

TEST_F(HitReactionTest, AFrozenVictimStillGivesTimeBack) {
    HitEvent blow = Blow(enemy);
    blow.durationEffectHitted = 0.1f;
    Hit(enemy, blow, 0.5f, false);
    // Both fighters are frozen, so the countdown cannot depend on either of them running its
    // state. Otherwise the time scale would stay at 0.
    enemy->SetIsPause(true);
    player->SetIsPause(true);
    EXPECT_TRUE(Until([] { return engine::Time::TimeScale() == 1.0; }, 60));
}

TEST_F(HitReactionTest, WhileTheBattleIsPausedTheHitStopLeavesTimeAlone) {
    HitEvent blow = Blow(enemy);
    blow.durationEffectHitted = 0.05f;
    Hit(enemy, blow, 0.5f, false);
    BattleMenu::isPause = true; // the pause screen (or an ad) holds the game
    // Thirty frames are half a second, ten times the hit-stop, so it has surely run out while the
    // pause was on.
    Frames(30);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0);
    EXPECT_FALSE(enemy->hittedState->mCanPlayEffectHitted); // the hit-stop itself is over
    BattleMenu::isPause = false;
    engine::Time::SetTimeScale(1.0); // the pause screen gives it back
    // The hit-stop is already over, so leaving the reaction now must not disturb the restored time
    // scale.
    enemy->ChangeState(enemy->idleState.get(), true);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0);
}

TEST_F(HitReactionTest, LeavingTheReactionDuringItsHitStopGivesTimeBack) {
    HitEvent blow = Blow(enemy);
    // A whole second keeps the hit-stop active at the moment the state is left. No frame runs in
    // between, so only the exit can restore the time.
    blow.durationEffectHitted = 1.0f;
    Hit(enemy, blow, 0.5f, false);
    ASSERT_EQ(engine::Time::TimeScale(), 0.0);
    enemy->ChangeState(enemy->idleState.get(), true);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0);
}

TEST_F(HitReactionTest, AKnockedOutFighterFreezesNoTimeAndNeverWakesUp) {
    HitEvent blow = Blow(enemy);
    // The blow does carry a hit-stop, so a time scale of 1 right after it shows that the knock-out
    // skips it.
    blow.durationEffectHitted = 0.1f;
    enemy->SetHP(1);
    Hit(enemy, blow, 0.2f, false);
    ASSERT_TRUE(enemy->isDead());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0);
    EXPECT_EQ(enemy->stateID(), StateID::HittedStateID); // the forced change reached it
    EXPECT_EQ(enemy->deadAnimInfo.nameAnim, blow.hitAnimDead.nameAnim);
    // Three seconds are far more than the 0.2 s passed as stun, after which a living victim would
    // go on to its wake-up.
    Frames(180);
    EXPECT_EQ(enemy->stateID(), StateID::HittedStateID);
}

TEST_F(HitReactionTest, ASkillBlowOnAReelingFighterReRunsTheReactionWithoutLeavingIt) {
    HitEvent blow = Blow(enemy);
    blow.durationEffectHitted = 0.0f;
    Hit(enemy, blow, 0.3f, false);
    // These frames give the clock a value above zero, so that a restart could be told from a
    // continuation.
    Frames(5);
    CharacterHittedState* reaction = enemy->hittedState.get();
    const float clock = reaction->runDeltalTime;
    ASSERT_GT(clock, 0.0f);
    Hit(enemy, blow, 0.4f, true);
    EXPECT_EQ(enemy->currentState, reaction);
    EXPECT_FLOAT_EQ(reaction->runDeltalTime, clock); // not left: the clock goes on
    // The stuns add up: plus + 0.3 from the first blow and plus + 0.4 from the second.
    EXPECT_FLOAT_EQ(reaction->_durationStun, 2 * blow.plusDurationStun + 0.7f);
    reaction->ResetDeltalTime();
    EXPECT_EQ(reaction->_durationStun, 0.0f);
    EXPECT_EQ(reaction->runDeltalTime, 0.0f);
}

TEST_F(HitReactionTest, AComboBlowRestartsTheReactionAndItsStun) {
    HitEvent blow = Blow(enemy);
    blow.durationEffectHitted = 0.0f;
    Hit(enemy, blow, 0.3f, false);
    Frames(5);
    Hit(enemy, blow, 0.3f, false);
    // Unlike a skill blow, a second combo blow enters the reaction afresh: the clock is back at 0
    // and only the new stun counts.
    EXPECT_EQ(enemy->hittedState->runDeltalTime, 0.0f);
    EXPECT_FLOAT_EQ(enemy->hittedState->_durationStun, blow.plusDurationStun + 0.3f);
}

TEST_F(HitReactionTest, AKnockBackIntoAWallWithAWallForceTurnsToTheWallReactionAtOnce) {
    enemy->Trans().SetPosition(glm::vec3(5.6f, 0.0f, 0.0f));
    player->Trans().SetPosition(glm::vec3(4.6f, 0.0f, 0.0f));
    // The wall contact comes from the probes, so they must run after the move and before the blow.
    Frames(2);
    ASSERT_TRUE(enemy->isHitWall());
    HitEvent blow = Blow(enemy);
    blow.durationEffectHitted = 0.0f;
    Hit(enemy, blow, 0.3f, false);
    EXPECT_TRUE(enemy->physicHandler->canForceOnWall);
    // No frame has run since the blow, so the wall reaction was chosen while the hit was being
    // handled.
    EXPECT_EQ(enemy->hittedState->mCurrentHitAnim.nameAnimBase, blow.hitAnimOnWall.nameAnimBase);
    EXPECT_EQ(enemy->deadAnimInfo.nameAnim, blow.hitAnimDeadOnWall.nameAnim);
    EXPECT_FALSE(enemy->hittedState->mCanPlayAnimHittedOnWall);
}

TEST_F(HitReactionTest, WithAZeroWallForceTheWallReactionComesAfterATenthOfTheClipWhileAgainstTheWall) {
    enemy->Trans().SetPosition(glm::vec3(5.6f, 0.0f, 0.0f));
    player->Trans().SetPosition(glm::vec3(4.6f, 0.0f, 0.0f));
    Frames(2);
    HitEvent blow = Blow(enemy);
    blow.durationEffectHitted = 0.0f;
    // Each entry of the list is zeroed, so the result does not depend on which one the victim's
    // weight selects.
    for (auto& f : blow.listForceOnWall) f.forceInfo.force = glm::vec2(0.0f);
    for (auto& f : blow.listHittedForceInfo) f.forceInfo.force = glm::vec2(0.0f); // it stays at the wall
    // Against the wall already: the wall reaction from the start.
    Hit(enemy, blow, 1.0f, false);
    EXPECT_EQ(enemy->hittedState->mCurrentHitAnim.nameAnimBase, blow.hitAnimOnWall.nameAnimBase);
    // Off the wall at the blow: the normal reaction, then the wall one once it touches after 10 % of the clip.
    enemy->ChangeState(enemy->idleState.get(), true);
    enemy->Trans().SetPosition(glm::vec3(4.0f, 0.0f, 0.0f));
    player->Trans().SetPosition(glm::vec3(3.0f, 0.0f, 0.0f));
    Frames(2);
    Hit(enemy, blow, 1.0f, false);
    CharacterHittedState* r = enemy->hittedState.get();
    EXPECT_EQ(r->mCurrentHitAnim.nameAnimBase, blow.hitAnimNormal.nameAnimBase);
    // A normal reaction clip of 0.8 s would allow the change to the wall reaction from 0.08 s on.
    EXPECT_FLOAT_EQ(r->mDurationToChangeHittedWallAnim, 0.1f * enemy->ClipLength(blow.hitAnimNormal.nameAnim));
    // The victim is set against the wall by hand, since a blow without force cannot carry it
    // there.
    enemy->Trans().SetPosition(glm::vec3(5.64f, 0.0f, 0.0f));
    ASSERT_TRUE(Until([&] { return r->mCurrentHitAnim.nameAnimBase == blow.hitAnimOnWall.nameAnimBase; }, 60));
    EXPECT_GE(r->runDeltalTime, r->mDurationToChangeHittedWallAnim);
}

TEST_F(HitReactionTest, GroundShakesOfTheReactionWaitForTheGround) {
    HitEvent blow = Blow(enemy);
    blow.durationEffectHitted = 0.0f;
    blow.hitAnimNormal.listDurationCheckHitGround = {0.1f};
    // The blow's own camera shake is turned off, so the shake seen later can only come from the
    // ground.
    blow.cameraShakeHitted.durationShake = 0.0f;
    Hit(enemy, blow, 2.0f, false);
    // Without gravity the victim stays up for these 20 frames, about 0.33 s, well past the 0.1 s
    // mark. The shake must still wait.
    enemy->physicHandler->rigidBody->SetGravityScale(0.0f);
    enemy->Trans().SetPosition(glm::vec3(0.2f, 1.5f, 0.0f)); // in the air
    Frames(20);
    EXPECT_EQ(enemy->hittedState->mIndexShakeCamera, 0);
    enemy->physicHandler->rigidBody->SetGravityScale(1.0f);
    ASSERT_TRUE(Until([&] { return enemy->hittedState->mIndexShakeCamera == 1; }, 120));
    EXPECT_TRUE(enemy->isGround());
    EXPECT_TRUE(CameraShaking());
    // The list has one entry, so after its shake nothing is left to check.
    EXPECT_FALSE(enemy->hittedState->mCanShakeCameraOnHitGround);
}

TEST_F(HitReactionTest, TheKnockOutShakesAtEachFallAndARevivedFighterShakesAgain) {
    HitEvent blow = Blow(enemy);
    blow.durationEffectHitted = 0.0f;
    // The times are gaps, not moments: the first shake is due at 0.1 s and the second 0.2 s later,
    // at 0.3 s in all.
    blow.hitAnimDead.listDurationCheckHitGround = {0.1f, 0.2f};
    enemy->SetHP(1);
    Hit(enemy, blow, 0.2f, false);
    enemy->ChangeState(enemy->deadState.get(), true);
    CharacterDeadState* dead = enemy->deadState.get();
    ASSERT_TRUE(Until([&] { return dead->mIndexShakeCamera == 2; }, 60));
    EXPECT_NEAR(engine::Time::UnscaledTime(), 2.0 / 60.0 + 0.3, 3.0 / 60.0); // each fall after the previous
    enemy->OnReborn();
    enemy->SetHP(1);
    Hit(enemy, blow, 0.2f, false);
    enemy->ChangeState(enemy->deadState.get(), true);
    // Entering the state again starts the count from 0. If it stayed at 2, the revived fighter's
    // next fall would not shake.
    EXPECT_EQ(dead->mIndexShakeCamera, 0);
    EXPECT_TRUE(Until([&] { return dead->mIndexShakeCamera == 2; }, 60));
}

TEST_F(HitReactionTest, TheKnockOutEndsBothBackdropsAndPlaysTheDeathSound) {
    int lowered = 0;
    BattleMenu::IsUltimateP1 = BattleMenu::IsUltimateP2 = true;
    // The handlers count only calls that switch a backdrop off, so a total of 2 means one for each
    // side.
    BattleMenu::EventUpdateBlackSceenP1.Add([&](glm::vec4, bool on, engine::Transform*) { lowered += on ? 0 : 1; });
    BattleMenu::EventUpdateBlackSceenP2.Add([&](glm::vec4, bool on, engine::Transform*) { lowered += on ? 0 : 1; });
    enemy->SetHP(1);
    Hit(enemy, Blow(enemy), 0.2f, false);
    enemy->ChangeState(enemy->deadState.get(), true);
    EXPECT_EQ(lowered, 2);
    EXPECT_FALSE(BattleMenu::IsUltimateP1);
    EXPECT_FALSE(BattleMenu::IsUltimateP2);
    KFramework::Sound* dead = enemy->audioHandle->Find("dead");
    ASSERT_NE(dead, nullptr);
    EXPECT_TRUE(dead->source && dead->source->IsPlaying());
}

TEST_F(HitReactionTest, EveryBlowPunchesTheCameraByTheAttackersFacing) {
    HitEvent blow = Blow(enemy);
    Hit(enemy, blow, 0.2f, false);
    EXPECT_TRUE(CameraShaking());
    EXPECT_EQ(CameraShake::I()->transHolder(), stage->Camera()->GetGameObject());
    // The victim's model is punched too and comes back to its place.
    EXPECT_TRUE(engine::Tweens::IsTweening(enemy->animatorHolder.Get()));
    // The blow's hit-stop may still hold game time, so it is released here to give the 30 frames
    // half a second of game time for the punch to finish.
    engine::Time::SetTimeScale(1.0);
    Frames(30);
    // The place is compared exactly, so the punch may not leave even a small offset behind.
    EXPECT_EQ(enemy->animatorHolder->GetTransform().LocalPosition(), glm::vec3(0.0f));
}

} // namespace
} // namespace fighttest
