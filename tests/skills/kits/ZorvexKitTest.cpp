// Zorvex's kit: the skill cut 1.5 s after its first hit event (the later one never cast); the ultimate's
// owner hit before the prop event never arms its clock and the backdrop closes; a Hard hit lifts the backdrop
// while the clock strikes on; the frame its clock runs out does not move the phase clock.
#include "skills/kits/KitFightTestEnv.h"
#include "skills/kits/Zorvex/ZorvexSkill.h"
#include "skills/kits/Zorvex/ZorvexUltimate.h"

namespace kitstest {
namespace {

class ZorvexKitTest : public KitFightTest {};

TEST_F(ZorvexKitTest, TheSkillEndsOneAndAHalfSecondsAfterItsFirstHitEventCuttingTheLaterOnes) {
    Start("Zorvex", "Corvin", -0.8f, 0.8f);
    ZorvexSkill* skill = UseSkill<ZorvexSkill>();
    ASSERT_NE(skill, nullptr);
    ASSERT_TRUE(Until([&] { return skill->mIndexHitted >= 1; }, 120));
    const float first = BaseKitSkill::GameTime();
    EXPECT_TRUE(skill->mCurrentBullet->ActiveSelf()) << "the prop shows at the first hit";
    const int count = skill->PhaseHitEventCount();
    ASSERT_GE(FramesUntilEnd(skill), 0);
    EXPECT_NEAR(BaseKitSkill::GameTime() - first, ZorvexSkill::kEndAfterHit, 0.05f);
    EXPECT_LT(skill->mIndexHitted, count) << "the last hit event is due after the cut";
    EXPECT_FALSE(skill->mCurrentBullet->ActiveSelf());
    EXPECT_EQ(player->stateID(), StateID::IdleStateID);
}

TEST_F(ZorvexKitTest, AnOwnerHitBeforeThePropEventNeverArmsTheClock) {
    Start("Zorvex", "Corvin", -0.8f, 0.8f);
    ZorvexUltimate* ult = UseUltimate<ZorvexUltimate>();
    ASSERT_NE(ult, nullptr);
    ASSERT_TRUE(Until([&] { return ult->CurrentPhaseIndex() == 1; }, 60));
    Struck(player);
    ult->EventCheckSpawnBullet();
    EXPECT_FALSE(ult->mCanHitted);
    EXPECT_FALSE(ult->mCurrentBullet->ActiveSelf());
    Frames(1);
    EXPECT_FALSE(Running(ult));
    EXPECT_FALSE(PlayerBackdrop());
}

TEST_F(ZorvexKitTest, AHardHitLiftsTheBackdropWhileTheClockStrikesOnAndItsLastFrameHoldsThePhaseClock) {
    Start("Zorvex", "Corvin", -0.8f, 0.8f);
    Freeze(enemy);
    ZorvexUltimate* ult = UseUltimate<ZorvexUltimate>();
    ASSERT_NE(ult, nullptr);
    ASSERT_TRUE(Until([&] { return ult->mCanHitted; }, 120));
    const int count = ult->PhaseHitEventCount();
    int hard = -1;
    for (int i = 0; i < count; ++i)
        if (ult->PhaseHitEvent(i)->hitType == HitType::Hard) hard = i;
    ASSERT_GE(hard, 0);
    ASSERT_LT(hard, count - 1) << "a hit event follows the Hard one";
    ASSERT_TRUE(Until([&] { return ult->mIndexHitted > hard; }, 120));
    Frames(1);
    EXPECT_FALSE(PlayerBackdrop());
    EXPECT_TRUE(ult->mCanHitted) << "the clock goes on";
    ASSERT_TRUE(Until([&] { return ult->mIndexHitted == count; }, 120));
    // The frame in which the clock finds no hit event left does not move the phase clock.
    float phaseClock = ult->_runDeltaTime;
    for (int i = 0; i < 120 && ult->mCanHitted; ++i) {
        phaseClock = ult->_runDeltaTime;
        Frames(1);
    }
    ASSERT_FALSE(ult->mCanHitted);
    EXPECT_FLOAT_EQ(ult->_runDeltaTime, phaseClock) << "the phase clock skips this frame";
    Frames(1);
    EXPECT_GT(ult->_runDeltaTime, phaseClock);
}

} // namespace
} // namespace kitstest
