// Brawnox's kit: the skill's dash from contact, no strike effect for an owner being hit, its 1.5 s timer; the
// ultimate's clock after its hit-data events, the release at the phase end with the object going on, and its
// end reloading the state only before the release.
#include "skills/kits/KitFightTestEnv.h"
#include "skills/kits/Brawnox/BrawnoxSkill.h"
#include "skills/kits/Brawnox/BrawnoxUltimate.h"

namespace kitstest {
namespace {

class BrawnoxKitTest : public KitFightTest {};

TEST_F(BrawnoxKitTest, ASkillStartedInContactGoesToItsStrikesAtTheFirstPhysicsStep) {
    Start("Brawnox", "Corvin", -0.35f, 0.35f);
    ASSERT_TRUE(player->isHitOpponent());
    BrawnoxSkill* skill = UseSkill<BrawnoxSkill>();
    ASSERT_NE(skill, nullptr);
    Frames(2);
    EXPECT_EQ(skill->CurrentPhaseIndex(), 1);
    EXPECT_FALSE(skill->mCanMoving);
    EXPECT_FALSE(player->characterItems->GetObjItem(0)->ActiveSelf()) << "items hidden";
}

TEST_F(BrawnoxKitTest, AnOwnerBeingHitShowsNoStrikeEffectAndTheSkillEndsNextFrame) {
    Start("Brawnox", "Corvin", -0.35f, 0.35f);
    BrawnoxSkill* skill = UseSkill<BrawnoxSkill>();
    ASSERT_NE(skill, nullptr);
    ASSERT_TRUE(Until([&] { return skill->CurrentPhaseIndex() == 1; }, 30));
    Struck(player);
    skill->EventCheckHitData();
    EXPECT_FALSE(skill->mCurrentBullet->ActiveSelf());
    Frames(1);
    EXPECT_FALSE(Running(skill));
}

TEST_F(BrawnoxKitTest, TheSkillEndsOneAndAHalfSecondsAfterItsFirstHitDataEventAtTheLatest) {
    Start("Brawnox", "Corvin", -0.35f, 0.35f);
    BrawnoxSkill* skill = UseSkill<BrawnoxSkill>();
    ASSERT_NE(skill, nullptr);
    ASSERT_TRUE(Until([&] { return skill->CurrentPhaseIndex() == 1; }, 30));
    skill->listAnimationInfo[1].durationAnim = 9.0f; // a phase far longer than the timer
    skill->_currentAnimInfo->durationAnim = 9.0f;
    ASSERT_TRUE(Until([&] { return skill->mIndexHitted == 1; }, 120));
    const double first = engine::Time::GetTime();
    ASSERT_TRUE(Until([&] { return !Running(skill); }, 300));
    EXPECT_NEAR(engine::Time::GetTime() - first, BrawnoxSkill::StrikeTimeLimit, 1.0 / 30.0);
    EXPECT_NE(player->stateID(), StateID::NormalSkillStateID);
}

TEST_F(BrawnoxKitTest, TheUltimateReleasesAtItsPhaseEndAndItsClockGoesOnWithTheNextHitEvents) {
    Start("Brawnox", "Corvin", -1.0f, 1.0f);
    BrawnoxUltimate* ult = UseUltimate<BrawnoxUltimate>();
    ASSERT_NE(ult, nullptr);
    const int hitData = 2; // the template's hit-data events before the spawn
    ASSERT_TRUE(Until([&] { return ult->mCanHitted; }, 240)) << "the prop shows";
    EXPECT_EQ(ult->mIndexHitted, hitData);
    ASSERT_TRUE(Until([&] { return ult->mIndexHitted > hitData; }, 120)) << "a clock cast with the next event";
    ASSERT_TRUE(Until([&] { return ult->Released(); }, 240));
    EXPECT_TRUE(Running(ult)) << "the object goes on after the release";
    EXPECT_NE(player->stateID(), StateID::UltimateStateID);
    EXPECT_FALSE(PlayerBackdrop());
    ASSERT_TRUE(Until([&] { return !Running(ult); }, 240));
}

// The 2 s end before the release (a phase longer than the timer) reloads and frees the fighter.
TEST_F(BrawnoxKitTest, AnEndBeforeTheReleaseReloadsTheState) {
    Start("Brawnox", "Corvin", -1.0f, 1.0f);
    BrawnoxUltimate* ult = UseUltimate<BrawnoxUltimate>();
    ASSERT_NE(ult, nullptr);
    ult->listAnimationInfo[0].durationAnim = 9.0f;
    ult->_currentAnimInfo->durationAnim = 9.0f;
    ASSERT_TRUE(Until([&] { return !Running(ult); }, 400));
    EXPECT_FALSE(ult->Released());
    Frames(1);
    EXPECT_NE(player->stateID(), StateID::UltimateStateID) << "not stuck in the ultimate state";
    EXPECT_FALSE(PlayerBackdrop());
}

// After the release the end leaves a later ultimate of the same pool alone.
TEST_F(BrawnoxKitTest, AnEndAfterTheReleaseLeavesALaterUltimateAlone) {
    Start("Brawnox", "Corvin", -1.0f, 1.0f);
    BrawnoxUltimate* first = UseUltimate<BrawnoxUltimate>();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(Until([&] { return first->Released(); }, 400));
    ASSERT_TRUE(Running(first));
    player->SetMP(player->maxMP);
    Frames(1);
    BrawnoxUltimate* second = UseUltimate<BrawnoxUltimate>();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    ASSERT_TRUE(Until([&] { return !Running(first); }, 240));
    EXPECT_EQ(player->stateID(), StateID::UltimateStateID) << "the later ultimate is not cut";
    EXPECT_TRUE(Running(second));
}

TEST_F(BrawnoxKitTest, AReleasedUltimateEndsWhenItsOpponentIsKnockedOut) {
    Start("Brawnox", "Corvin", -1.0f, 1.0f);
    BrawnoxUltimate* ult = UseUltimate<BrawnoxUltimate>();
    ASSERT_NE(ult, nullptr);
    ASSERT_TRUE(Until([&] { return ult->Released(); }, 240));
    ASSERT_TRUE(Running(ult));
    enemy->SetHP(0);
    enemy->OnDead();
    ASSERT_TRUE(enemy->isDead());
    Frames(1);
    EXPECT_FALSE(Running(ult));
    EXPECT_FALSE(ult->mCurrentBullet->ActiveSelf());
}

} // namespace
} // namespace kitstest
