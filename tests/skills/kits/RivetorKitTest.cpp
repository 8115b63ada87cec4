// Rivetor's kit: the skill's beam drifting at 0.1 a second and striking in the hero's direction of the moment;
// the ultimate's fist cast every frame until it connects, a projectile striking first counting as the fist, the
// run's stops; the combo bullet's n frames of casts.
#include "skills/kits/KitFightTestEnv.h"
#include "fight/BattleCamera.h"
#include "framework/pool/PoolManager.h"
#include "skills/kits/Rivetor/RivetorSkill.h"
#include "skills/kits/Rivetor/RivetorUltimate.h"
#include "skills/kits/Rivetor/Rivetor_Hit_05.h"
#include "skills/kits/common/AimedBeam.h"

namespace kitstest {
namespace {

class RivetorKitTest : public KitFightTest {};

TEST_F(RivetorKitTest, TheBeamDriftsTowardsTheHeroAtATenthOfAUnitASecondAndFollowsTheBone) {
    Start("Rivetor", "Corvin", -1.0f, 1.5f);
    RivetorSkill* skill = UseSkill<RivetorSkill>();
    ASSERT_NE(skill, nullptr);
    ASSERT_TRUE(Until([&] { return skill->mCurrentBullet->ActiveSelf(); }, 120));
    const glm::vec3 start = skill->mCurrentBullet->GetTransform().Position();
    // The hero is moved 1 unit back: over n frames the beam follows by 0.1 * elapsed time at most.
    player->Trans().SetPosition(player->Trans().Position() - glm::vec3(1.0f, 0.0f, 0.0f));
    const double t0 = engine::Time::GetTime();
    Frames(30);
    const float moved = start.x - skill->mCurrentBullet->GetTransform().Position().x;
    EXPECT_NEAR(moved, AimedBeam::DriftSpeed * static_cast<float>(engine::Time::GetTime() - t0), 0.01f);
    // The aim comes from the hero's point, towards the bone.
    const glm::vec3 aim = skill->mV3TargetDirCollider;
    ASSERT_TRUE(skill->mParentOpponentBody);
    const glm::vec3 bone = skill->mParentOpponentBody->GetTransform().Position();
    const glm::vec3 point = AimedBeam::OwnerPoint(player->Trans().Position(), 1.0f, skill->projectileData.offset);
    EXPECT_NEAR(aim.x, bone.x - point.x, 0.05f);
}

TEST_F(RivetorKitTest, AStrikeAfterTheOpponentCrossedOverGoesTheNewWay) {
    Start("Rivetor", "Corvin", -1.0f, 1.0f);
    RivetorSkill* skill = UseSkill<RivetorSkill>();
    ASSERT_NE(skill, nullptr);
    ASSERT_TRUE(Until([&] { return skill->mCanHitted; }, 120));
    // The opponent jumps over: the owner turns with it, the next strike pushes it to the left.
    enemy->Trans().SetPosition(glm::vec3(-2.2f, enemy->Trans().Position().y, 0.0f));
    ASSERT_TRUE(Until([&] { return enemy->stateID() == StateID::HittedStateID; }, 240));
    EXPECT_FALSE(player->isFacingRight);
    EXPECT_TRUE(Until([&] { return enemy->Trans().Position().x < -2.25f; }, 60)) << "pushed the new way";
}

TEST_F(RivetorKitTest, TheFistCastsEveryFrameUntilItConnectsThenTheVolleyPhaseStarts) {
    Start("Rivetor", "Corvin", -2.0f, 2.0f);
    RivetorUltimate* ult = UseUltimate<RivetorUltimate>();
    ASSERT_NE(ult, nullptr);
    ASSERT_TRUE(Until([&] { return ult->mCanMoving; }, 120)) << "the run after the wind-up";
    EXPECT_TRUE(ult->boxCollider2D->GetGameObject()->ActiveSelf());
    EXPECT_EQ(ult->boxCollider2D->GetGameObject()->Parent(), ult->mParentHand.Get());
    ASSERT_TRUE(Until([&] { return ult->mIsFirstHitted; }, 300));
    EXPECT_EQ(ult->CurrentPhaseIndex(), 2);
    EXPECT_FALSE(ult->mCanMoving);
    EXPECT_FALSE(ult->boxCollider2D->GetGameObject()->ActiveSelf());
    ASSERT_TRUE(Until([&] { return !Running(ult); }, 600));
    EXPECT_FALSE(PlayerBackdrop());
}

TEST_F(RivetorKitTest, AProjectileThatStrikesBeforeTheFistCountsAsTheFistStrike) {
    Start("Rivetor", "Corvin", -2.0f, 2.0f);
    RivetorUltimate* ult = UseUltimate<RivetorUltimate>();
    ASSERT_NE(ult, nullptr);
    ASSERT_TRUE(Until([&] { return ult->mCanMoving; }, 120));
    ult->mCanMoving = false; // the run stands still, the fist out of reach
    enemy->Trans().SetPosition(glm::vec3(0.3f, enemy->Trans().Position().y, 0.0f));
    // A run whose timeline fires a projectile (the template fires them only after the fist).
    ult->_currentAnimInfo->arrayHitEvents = ult->listAnimationInfo[2].arrayHitEvents;
    ult->EventCheckSpawnBullet();
    ASSERT_TRUE(Until([&] { return ult->mIsFirstHitted; }, 120));
    EXPECT_EQ(ult->CurrentPhaseIndex(), 2);
    EXPECT_EQ(enemy->stateID(), StateID::HittedStateID);
}

TEST_F(RivetorKitTest, ARunThatNeverConnectsStopsHalfAUnitInsideTheViewOrAtAWall) {
    Start("Rivetor", "Corvin", -1.0f, 1.0f);
    RivetorUltimate* ult = UseUltimate<RivetorUltimate>();
    ASSERT_NE(ult, nullptr);
    ASSERT_TRUE(Until([&] { return ult->mCanMoving; }, 120));
    // The opponent has crossed behind: the run goes on to the right, away from it.
    enemy->Trans().SetPosition(glm::vec3(-4.0f, enemy->Trans().Position().y, 0.0f));
    ASSERT_TRUE(Until([&] { return !Running(ult); }, 600)) << "no hold in the ultimate state";
    const float x = player->Trans().Position().x;
    EXPECT_TRUE(x >= BattleCamera::I()->GetRight() - 0.6f || player->isHitWall()) << x;
    EXPECT_NE(player->stateID(), StateID::UltimateStateID);
}

TEST_F(RivetorKitTest, TheComboBulletCastsInItsFirstNFramesStrikesOnceAndEndsAtItsStop) {
    struct Case {
        float enemyX;
        bool strikes;
    };
    for (const Case& c : {Case{4.0f, false}, Case{0.4f, true}}) {
        Start("Rivetor", "Corvin", -1.0f, c.enemyX);
        auto* bullet = dynamic_cast<Rivetor_Hit_05*>(KFramework::PoolManager::I()->SpawnObject(player->CharacterId,
                                                                                             "Rivetor_Hit_05"));
        ASSERT_NE(bullet, nullptr);
        const int n = static_cast<int>(bullet->listAnimationInfo[0].arrayHitEvents.size());
        ASSERT_GT(n, 1);
        const int hp = enemy->HP();
        const StateID state = player->stateID();
        bullet->StartSkill(player);
        Frames(n + 3);
        EXPECT_EQ(bullet->mIndexHitted, c.strikes ? 1 : n) << c.enemyX;
        EXPECT_EQ(enemy->HP() < hp, c.strikes) << c.enemyX;
        EXPECT_TRUE(bullet->mCurrentBullet->ActiveSelf()) << "shown until the stop event";
        EXPECT_EQ(player->stateID(), state) << "the fighter's state is left alone";
        ASSERT_TRUE(Until([&] { return !Running(bullet); }, 120));
        EXPECT_FALSE(bullet->mCurrentBullet->ActiveSelf());
    }
}

} // namespace
} // namespace kitstest
