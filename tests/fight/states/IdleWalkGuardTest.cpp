// The player's input and the states it drives: idle's priorities, walking (stops, the turn, the boss
// battle's back speed), the guard and its block reaction, and input sampling only while the battle screen is up.
#include "fight/FightTestEnv.h"

#include "engine/animation/Animator.h"
#include "fight/BattleMenu.h"
#include "framework/audio/Sound.h"

namespace fighttest {
namespace {

// Feeds scripted keys and stick values to a fight and checks the states, clips, sounds and
// movement that follow. The player starts left of its opponent, so a positive stick value means
// walking toward it and a negative one walking away, until a test swaps the sides. A scripted
// input has no effect until frames run, so each check follows at least one. Keys that are held and
// stick values last until the test changes them.
class IdleWalkGuardTest : public FightTest {
protected:
    // The fighters stand 5 apart, which leaves room to walk either way before meeting the opponent
    // or the wall.
    void SetUp() override {
        FightTest::SetUp();
        Fight("Corvin", "Talvok", -2.5f, 2.5f);
        Release();
        Frames(2);
    }
    // The animator's current state or the one being faded to.
    std::string Playing(BaseCharacter* f) {
        engine::Animator* a = f->animator.Get();
        return a->IsInTransition() ? a->NextStateName() : a->CurrentStateName();
    }
    // A sound that does not exist or has no source counts as not playing.
    bool SoundPlaying(BaseCharacter* f, const std::string& name) {
        KFramework::Sound* s = f->audioHandle->Find(name);
        return s && s->source && s->source->IsPlaying();
    }
};

// The ultimate press uses up the frame even though it cannot be paid for, so the attack beside it
// is lost as well.
TEST_F(IdleWalkGuardTest, UltimateWithoutEnergyDoesNothingEvenWithAttackInTheSameFrame) {
    player->SetMP(0.0f);
    Script().Tap("ULTIMATE");
    Script().Tap("ATK");
    Frames(1);
    EXPECT_EQ(player->stateID(), StateID::IdleStateID);
    // The second frame shows that neither press is kept and acted on late.
    Frames(1);
    EXPECT_EQ(player->stateID(), StateID::IdleStateID);
}

// Guard comes before attack in idle's order. It lasts only while the key is held and ends within a
// frame of its release.
TEST_F(IdleWalkGuardTest, HoldingGuardAndPressingAttackTogetherEntersTheGuard) {
    Script().Press("BLOCK");
    Script().Tap("ATK");
    Frames(1);
    EXPECT_EQ(player->stateID(), StateID::BlockStateID);
    Script().Release("BLOCK");
    Frames(1);
    EXPECT_EQ(player->stateID(), StateID::IdleStateID);
}

TEST_F(IdleWalkGuardTest, TheSkillWinsOverGuardAndAttackWhenAffordable) {
    // With enough energy, the skill is chosen ahead of the two other inputs of the same frame.
    player->SetMP(100.0f);
    Script().Tap("KI");
    Script().Press("BLOCK");
    Script().Tap("ATK");
    Frames(1);
    EXPECT_EQ(player->stateID(), StateID::NormalSkillStateID);
    Script().Release("BLOCK");
}

TEST_F(IdleWalkGuardTest, TheStickWalksBothWaysAndLettingGoStops) {
    Script().SetAxis("Horizontal", 1.0f);
    Frames(1);
    EXPECT_EQ(player->stateID(), StateID::MoveForwardStateID);
    // The stick goes straight from one side to the other, and the state follows in one frame
    // without an idle frame between.
    Script().SetAxis("Horizontal", -1.0f);
    Frames(1);
    EXPECT_EQ(player->stateID(), StateID::MoveBackwardStateID);
    Script().SetAxis("Horizontal", 0.0f);
    Frames(1);
    EXPECT_EQ(player->stateID(), StateID::IdleStateID);
}

TEST_F(IdleWalkGuardTest, WalkingTowardUsesTheForwardClipRunSoundAndSpeed) {
    const float x = player->Trans().Position().x;
    Script().SetAxis("Horizontal", 1.0f);
    // The first frame enters the walk and the other 30 move the fighter.
    Frames(31);
    EXPECT_EQ(Playing(player), "move_forward");
    EXPECT_TRUE(SoundPlaying(player, "run"));
    EXPECT_FALSE(SoundPlaying(player, "walk"));
    // Thirty frames of walking: 0.5 s at moveSpd.x.
    EXPECT_NEAR(player->Trans().Position().x - x, 0.5f * player->powerInfo->moveSpd.x, 0.2f);
    Script().SetAxis("Horizontal", 0.0f);
    Frames(1);
    EXPECT_FALSE(SoundPlaying(player, "run"));
}

TEST_F(IdleWalkGuardTest, WalkingAwayUsesTheBackClipWalkSoundAndTheBossBattlesBackSpeed) {
    Script().SetAxis("Horizontal", -1.0f);
    // The walk is already under way before the start position is taken, so the measured stretch
    // holds 30 full frames.
    Frames(2);
    const float x = player->Trans().Position().x;
    Frames(30);
    EXPECT_EQ(Playing(player), "move_backward");
    EXPECT_TRUE(SoundPlaying(player, "walk"));
    EXPECT_NEAR(x - player->Trans().Position().x, 0.5f * player->powerInfo->backSpd.x, 0.2f);
    // The flag is raised in mid-walk and switches the back speed from backSpd.x to backSpd.y
    // without the walk being entered again.
    GlobalInfo::canShowBigBoss = true;
    player->Trans().SetPosition(glm::vec3(-1.0f, 0.0f, 0.0f)); // away from the wall again
    Frames(1);
    const float y = player->Trans().Position().x;
    Frames(30);
    EXPECT_NEAR(y - player->Trans().Position().x, 0.5f * player->powerInfo->backSpd.y, 0.2f);
    // The flag is global, so it is put back for whatever runs next.
    GlobalInfo::canShowBigBoss = false;
}

TEST_F(IdleWalkGuardTest, WalkingAwayIntoAWallStops) {
    // The player starts 0.25 from the place where its body meets the wall, -6 + 0.35 = -5.65. The
    // check below allows 0.01 beyond that.
    player->Trans().SetPosition(glm::vec3(-5.4f, 0.0f, 0.0f));
    Script().SetAxis("Horizontal", -1.0f);
    Frames(60);
    // The wall stops the movement, not the state: the fighter goes on walking on the spot while
    // the stick is held.
    EXPECT_EQ(player->stateID(), StateID::MoveBackwardStateID);
    EXPECT_TRUE(player->isHitWall());
    EXPECT_GT(player->Trans().Position().x, -5.66f); // against the wall at -6, capsule half-width 0.35
}

TEST_F(IdleWalkGuardTest, WalkingTowardStopsOnContactAndTheClipKeepsPlaying) {
    Script().SetAxis("Horizontal", 1.0f);
    // Contact is awaited rather than timed, so the test does not depend on the walking speed as
    // long as 200 frames are enough.
    ASSERT_TRUE(Until([&] { return player->isHitOpponent(); }, 200));
    const float x = player->Trans().Position().x;
    Frames(20);
    EXPECT_EQ(player->stateID(), StateID::MoveForwardStateID);
    EXPECT_NEAR(player->Trans().Position().x, x, 0.05f);
    EXPECT_EQ(Playing(player), "move_forward");
}

// The state follows the direction of the stick, while clip and sound follow the side the opponent
// is on. The state therefore stays MoveForward while the backward clip plays.
TEST_F(IdleWalkGuardTest, TurningAroundMidWalkSwapsClipAndSoundOnTheNextPhysicsStep) {
    Script().SetAxis("Horizontal", 1.0f);
    Frames(5);
    EXPECT_EQ(Playing(player), "move_forward");
    // The opponent is thrown past: still walking +x, the player now faces left and walks away.
    enemy->Trans().SetPosition(glm::vec3(-4.5f, 0.0f, 0.0f));
    Frames(2);
    EXPECT_FALSE(player->isFacingRight);
    EXPECT_EQ(player->stateID(), StateID::MoveForwardStateID);
    EXPECT_EQ(Playing(player), "move_backward");
    EXPECT_TRUE(SoundPlaying(player, "walk"));
    EXPECT_FALSE(SoundPlaying(player, "run"));
}

TEST_F(IdleWalkGuardTest, WithTheBattleScreenInactiveTheLastInputsStay) {
    Script().SetAxis("Horizontal", 1.0f);
    Frames(2);
    // Input is sampled only while this screen is active, so the release of the stick below goes
    // unnoticed and moveX keeps its 1.
    stage->Screen()->GetGameObject()->SetActive(false);
    Script().SetAxis("Horizontal", 0.0f);
    Frames(3);
    EXPECT_EQ(player->Input().moveX, 1.0f);
    EXPECT_EQ(player->stateID(), StateID::MoveForwardStateID);
}

TEST_F(IdleWalkGuardTest, OnlyTheBattlesPlayerReadsTheControls) {
    // The controls belong to whichever fighter the battle names as its player, not to a fixed one.
    // The fighter that lost the role keeps a moveX of 0.
    stage->Battle()->PlayerCharacter.Reset(enemy); // some other fighter is the player now
    Script().SetAxis("Horizontal", 1.0f);
    Frames(2);
    EXPECT_EQ(player->Input().moveX, 0.0f);
    EXPECT_EQ(player->stateID(), StateID::IdleStateID);
}

TEST_F(IdleWalkGuardTest, PressesAreCountedOnThePlayer) {
    // Without energy neither skill nor ultimate can start, which shows that the presses themselves
    // are counted and not the moves they lead to.
    player->SetMP(0.0f);
    Script().Tap("ATK");
    Frames(2);
    Script().Tap("KI");
    Script().Tap("ULTIMATE");
    Frames(2);
    EXPECT_EQ(player->counterInputAtk, 1);
    EXPECT_EQ(player->counterInputSkill, 1);
    EXPECT_EQ(player->counterInputUltimate, 1);
}

TEST_F(IdleWalkGuardTest, FreezingPausesTheWalkSoundAndReleasingResumesIt) {
    Script().SetAxis("Horizontal", -1.0f);
    Frames(5);
    ASSERT_TRUE(SoundPlaying(player, "walk"));
    // Freezing silences the walk without leaving it. The stick is held throughout, and the sound
    // returns once the fighter is released.
    player->SetIsPause(true);
    Frames(2);
    EXPECT_FALSE(SoundPlaying(player, "walk"));
    EXPECT_FALSE(player->isPauseAudio);
    player->SetIsPause(false);
    Frames(2);
    EXPECT_TRUE(SoundPlaying(player, "walk"));
}

TEST_F(IdleWalkGuardTest, TheBlockReactionSoundsPushesAndFlashesAtTheBlocker) {
    Script().Press("BLOCK");
    Frames(2);
    ASSERT_EQ(player->stateID(), StateID::BlockStateID);
    const auto& hit = dynamic_cast<const ConfigHitDataCombat&>(*enemy->animInfo->listConfigCombat.front()).hitEvent;
    // The blow must be stored before the reload, because the reaction takes its push from it.
    player->blockState->hitEvent = hit;
    player->blockState->ReloadState(nullptr);
    EXPECT_TRUE(SoundPlaying(player, "block"));
    // Pushed away from the attacker (on the right), half the normal force, nothing upward.
    const ForceInfo* normal = GlobalInfo::GetForceOnWeight(hit.listHittedForceInfo, player->physicHandler->weightCharacter);
    ASSERT_NE(normal, nullptr);
    // With a force of 4 and a weight of 2 the expected speed is -0.5 * 4 / 2 = -1, to the left and
    // away from the attacker.
    EXPECT_NEAR(player->physicHandler->rigidBody->Velocity().x, -0.5f * normal->force.x / player->physicHandler->weightCharacter,
                1e-3f);
    // The flash sits on the blocker's body.
    engine::GameObject* flash = nullptr;
    // Only the beginning of the name is compared, so a child with something added after
    // blockEffect is found too.
    for (const auto& child : player->bodyTrans->Children())
        if (child->Name().rfind("blockEffect", 0) == 0) flash = child.get();
    ASSERT_NE(flash, nullptr);
    const EffectData& data = player->animInfo->blockEffect;
    // The flash hangs under the body, but its height is measured from the fighter's own position
    // plus the offset in the effect's data.
    EXPECT_NEAR(flash->GetTransform().Position().y, player->Trans().Position().y + data.offset.y, 1e-3f);
    Script().Release("BLOCK");
}

} // namespace
} // namespace fighttest
