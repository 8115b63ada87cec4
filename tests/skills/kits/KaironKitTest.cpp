// Kairon's kit: the volley's shots fly in frame time and leave the view only 5 units past its edge; the last
// shot leaving ends the kit and an earlier one still in flight vanishes with it; a volley that has struck with
// all its shots before the firing animation ends is over at the release. The ultimate's despawn events take
// the charge first, then the beam.
#include "skills/kits/KitFightTestEnv.h"
#include "fight/BattleCamera.h"
#include "skills/kits/Kairon/KaironSkill.h"
#include "skills/kits/Kairon/KaironUltimate.h"

namespace kitstest {
namespace {

class KaironKitTest : public KitFightTest {};

TEST_F(KaironKitTest, ShotsFlyInFrameTimeAndTheLastLeavingFivePastTheEdgeEndsTheVolley) {
    Start("Kairon", "Corvin", -1.0f, 1.0f);
    KaironSkill* skill = UseSkill<KaironSkill>();
    ASSERT_NE(skill, nullptr);
    Blind(skill);
    ASSERT_EQ(skill->arrayProjectileData.size(), 3u);
    skill->arrayProjectileData[0].moveSpeed = 1.0f; // the first shot lags far behind
    KaironSkillData& last = skill->arrayProjectileData.back();
    ASSERT_TRUE(Until([&] { return last.InFlight(); }, 120));
    const float x0 = last.propObject->GetTransform().Position().x;
    Frames(1);
    EXPECT_NEAR(last.propObject->GetTransform().Position().x - x0, last.moveSpeed / 60.0f, 1e-3f) << "one frame's flight";
    float lastX = x0;
    ASSERT_TRUE(Until([&] {
        if (last.InFlight()) lastX = last.propObject->GetTransform().Position().x;
        return !Running(skill);
    }, 600));
    const float edge = BattleCamera::I()->GetRight();
    EXPECT_GT(lastX, edge + 4.5f);
    EXPECT_LE(lastX, edge + 5.0f + 1e-3f);
    EXPECT_FALSE(skill->arrayProjectileData[0].propObject->ActiveInHierarchy()) << "the lagging shot vanished";
    EXPECT_EQ(player->stateID(), StateID::IdleStateID);
}

TEST_F(KaironKitTest, AVolleyThatHasStruckWithEveryShotBeforeTheReleaseIsOverAtTheRelease) {
    Start("Kairon", "Corvin", -0.7f, 0.7f);
    Freeze(enemy);
    KaironSkill* skill = UseSkill<KaironSkill>();
    ASSERT_NE(skill, nullptr);
    ASSERT_TRUE(Until([&] { return skill->mIndexProjectile == 3 && !skill->AnyShotInFlight(); }, 120));
    EXPECT_EQ(skill->mIndexHitted, skill->PhaseHitEventCount()) << "every shot struck";
    EXPECT_FALSE(skill->Released());
    EXPECT_TRUE(Running(skill));
    ASSERT_TRUE(Until([&] { return skill->Released(); }, 300));
    EXPECT_FALSE(Running(skill));
}

TEST_F(KaironKitTest, TheDespawnEventsTakeTheChargeFirstThenTheBeam) {
    Start("Kairon", "Corvin", -1.0f, 1.0f);
    KaironUltimate* ult = UseUltimate<KaironUltimate>();
    ASSERT_NE(ult, nullptr);
    engine::GameObject* charge = ult->chargeEfectData.propObject.Get();
    engine::GameObject* beam = ult->mCurrentBullet.Get();
    ult->EventCheckSpawnEffect();
    ult->EventCheckSpawnBullet();
    ASSERT_TRUE(charge->ActiveSelf());
    EXPECT_EQ(charge->Parent(), ult->mParentHand.Get());
    ASSERT_TRUE(beam->ActiveSelf());
    EXPECT_FLOAT_EQ(beam->GetTransform().Position().z, ult->projectileData.offset.z);
    ult->EventCheckDespawnObj();
    EXPECT_FALSE(charge->ActiveSelf());
    EXPECT_EQ(charge->Parent(), ult->GetGameObject());
    EXPECT_TRUE(beam->ActiveSelf());
    ult->EventCheckDespawnObj();
    EXPECT_FALSE(beam->ActiveSelf());
}

} // namespace
} // namespace kitstest
