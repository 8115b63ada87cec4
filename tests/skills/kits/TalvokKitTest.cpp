// Talvok's kit: the skill's dash (a start in contact, a wall while both face the same way), its spawn event
// for an owner already hit, its clock after the timeline; the ultimate's projectile lost to a clash while the
// box hits go on, the facing it retakes every frame, and both ends restoring the body collider.
#include "skills/kits/KitFightTestEnv.h"
#include "skills/kits/Talvok/TalvokSkill.h"
#include "skills/kits/Talvok/TalvokUltimate.h"

namespace kitstest {
namespace {

class TalvokKitTest : public KitFightTest {};

TEST_F(TalvokKitTest, ASkillStartedInContactStrikesAtTheFirstPhysicsStep) {
    Start("Talvok", "Corvin", -0.35f, 0.35f);
    ASSERT_TRUE(player->isHitOpponent());
    const glm::vec3 at = player->Trans().Position();
    TalvokSkill* skill = UseSkill<TalvokSkill>();
    ASSERT_NE(skill, nullptr);
    Frames(2);
    EXPECT_FALSE(skill->mCanMoving);
    EXPECT_EQ(skill->CurrentPhaseIndex(), 1);
    EXPECT_NEAR(player->Trans().Position().x, at.x, 0.05f) << "no dash";
}

TEST_F(TalvokKitTest, ADashFromAWallWhileBothFaceTheSameWayEndsWithoutAStrike) {
    Start("Talvok", "Corvin", -5.9f, 4.0f);
    ASSERT_TRUE(Until([&] { return player->isHitWall(); }, 30)) << "the player stands at the left wall";
    TalvokSkill* skill = UseSkill<TalvokSkill>();
    ASSERT_NE(skill, nullptr);
    Freeze(enemy);
    enemy->isFacingRight = player->isFacingRight; // the opponent has turned its back
    Frames(2);
    EXPECT_FALSE(Running(skill));
    EXPECT_EQ(skill->CurrentPhaseIndex(), 0) << "no strike phase";
    EXPECT_NE(player->stateID(), StateID::NormalSkillStateID);
}

TEST_F(TalvokKitTest, TheSpawnEventOfAnOwnerBeingHitShowsNothingAndArmsNoClock) {
    Start("Talvok", "Corvin", -0.35f, 0.35f);
    TalvokSkill* skill = UseSkill<TalvokSkill>();
    ASSERT_NE(skill, nullptr);
    ASSERT_TRUE(Until([&] { return skill->CurrentPhaseIndex() == 1; }, 60));
    Struck(player);
    skill->EventCheckSpawnBullet();
    EXPECT_FALSE(skill->mCurrentBullet->ActiveSelf());
    EXPECT_FALSE(skill->mCanHitted);
}

TEST_F(TalvokKitTest, TheSkillCastsOnItsClockAndEndsRestoringTheBodyCollider) {
    Start("Talvok", "Corvin", -0.35f, 0.35f);
    const glm::vec2 body = player->bodyCollider->size;
    TalvokSkill* skill = UseSkill<TalvokSkill>();
    ASSERT_NE(skill, nullptr);
    player->bodyCollider->size = glm::vec2(2.0f, 2.0f);
    ASSERT_TRUE(Until([&] { return skill->mCanHitted; }, 120));
    ASSERT_TRUE(Until([&] { return enemy->stateID() == StateID::HittedStateID; }, 120));
    ASSERT_TRUE(Until([&] { return !Running(skill); }, 300));
    EXPECT_EQ(skill->mIndexHitted, static_cast<int>(skill->listAnimationInfo[1].arrayHitEvents.size()));
    EXPECT_EQ(player->bodyCollider->size, player->originalSizeBodyCollider);
    EXPECT_EQ(player->originalSizeBodyCollider, body);
    EXPECT_FALSE(skill->mCurrentBullet->ActiveSelf());
}

TEST_F(TalvokKitTest, AClashEndsOnlyTheProjectileAndTheBoxHitsGoOn) {
    Start("Talvok", "Corvin", -1.0f, 5.0f);
    TalvokUltimate* ult = UseUltimate<TalvokUltimate>();
    ASSERT_NE(ult, nullptr);
    TalvokUltimateData& p = ult->projectileUltimateData;
    p.propObject->SetTag("SMALL_SKILL"); // a projectile that clashes with small skills
    ASSERT_TRUE(Until([&] { return p.Shown(); }, 240));
    // An enemy small skill right on it.
    engine::GameObject* enemyShot = engine::GameObject::Create("EnemyShot");
    enemyShot->SetTag("SMALL_SKILL");
    enemyShot->SetLayer(engine::Layers::NameToLayer("NPC-SKILL"));
    auto* circle = enemyShot->AddComponent<engine::CircleCollider2D>();
    circle->radius = 2.0f;
    circle->isTrigger = true;
    enemyShot->GetTransform().SetPosition(p.propObject->GetTransform().Position());
    ASSERT_TRUE(Until([&] { return !p.Shown(); }, 10));
    EXPECT_FALSE(p.canHitted);
    EXPECT_TRUE(Running(ult)) << "the ultimate goes on";
    const int before = ult->mIndexHitted;
    ASSERT_TRUE(Until([&] { return ult->mIndexHitted > before || !Running(ult); }, 300));
    EXPECT_GT(ult->mIndexHitted, before) << "the timeline's box hit still ran";
}

TEST_F(TalvokKitTest, TheUltimateFacesTheOpponentEveryFrameAndEndsWithItsPhase) {
    Start("Talvok", "Corvin", -1.0f, 1.0f);
    TalvokUltimate* ult = UseUltimate<TalvokUltimate>();
    ASSERT_NE(ult, nullptr);
    Frames(3);
    // The opponent is put behind the owner: the next frame turns the owner and its kit direction.
    enemy->Trans().SetPosition(glm::vec3(-4.0f, enemy->Trans().Position().y, 0.0f));
    Frames(1);
    EXPECT_FALSE(player->isFacingRight);
    EXPECT_LT(ult->mV2DirectionMove.x, 0.0f);
    const int frames = FramesUntilEnd(ult, 600);
    EXPECT_GT(frames, 0);
    EXPECT_EQ(player->bodyCollider->size, player->originalSizeBodyCollider);
    EXPECT_FALSE(PlayerBackdrop());
}

} // namespace
} // namespace kitstest
