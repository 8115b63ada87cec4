// Growlo's kit: the skill releases the fighter at its phase end while its clock strikes on around the owner's
// current position and the prop stays where it was set down; it ends 2 s after the prop; an owner hit while
// the clock runs loses the rest and the prop. The ultimate's run to the view edge, its owner hit and facing the
// same way after its dash are in DashKitsTest.
#include "skills/kits/KitFightTestEnv.h"
#include "skills/kits/Growlo/GrowloSkill.h"

namespace kitstest {
namespace {

class GrowloKitTest : public KitFightTest {};

TEST_F(GrowloKitTest, AfterTheReleaseTheStrikesFollowTheOwnerWhileThePropStaysAndTheSkillEndsTwoSecondsAfterIt) {
    Start("Growlo", "Corvin", -1.0f, 1.0f, WideArena());
    Freeze(enemy);
    GrowloSkill* skill = UseSkill<GrowloSkill>();
    ASSERT_NE(skill, nullptr);
    Blind(skill);
    ASSERT_TRUE(Until([&] { return skill->mCurrentBullet->ActiveSelf(); }, 120));
    const float shownAt = BaseKitSkill::GameTime();
    const glm::vec3 prop = skill->mCurrentBullet->GetTransform().Position();
    ASSERT_TRUE(Until([&] { return skill->Released(); }, 300));
    EXPECT_NE(player->stateID(), StateID::NormalSkillStateID);
    EXPECT_TRUE(Running(skill)) << "the skill outlives the state";
    // The owner walks away: the next cast is placed at it.
    player->Trans().SetPosition(player->Trans().Position() + glm::vec3(-2.0f, 0.0f, 0.0f));
    const int index = skill->mIndexHitted;
    ASSERT_TRUE(Until([&] { return skill->mIndexHitted > index || !Running(skill); }, 120));
    ASSERT_TRUE(Running(skill));
    const float boxX = skill->boxCollider2D->GetGameObject()->GetTransform().Position().x;
    EXPECT_NEAR(boxX, player->Trans().Position().x + skill->mCurrentHitEvent.hitCollider.localPos.x, 0.1f);
    EXPECT_EQ(skill->boxCollider2D->size, skill->mCurrentHitEvent.hitCollider.size);
    EXPECT_NEAR(skill->mCurrentBullet->GetTransform().Position().x, prop.x, 1e-4f) << "the prop stays";
    ASSERT_GE(FramesUntilEnd(skill), 0);
    EXPECT_NEAR(BaseKitSkill::GameTime() - shownAt, GrowloSkill::kLifeAfterProp, 0.05f);
    EXPECT_FALSE(skill->mCurrentBullet->ActiveSelf());
}

TEST_F(GrowloKitTest, AnOwnerHitWhileTheClockRunsLosesTheRestAndTheProp) {
    Start("Growlo", "Corvin", -0.8f, 0.8f);
    GrowloSkill* skill = UseSkill<GrowloSkill>();
    ASSERT_NE(skill, nullptr);
    ASSERT_TRUE(Until([&] { return skill->mIndexHitted >= 1; }, 120));
    const int index = skill->mIndexHitted;
    Struck(player);
    Frames(1);
    EXPECT_FALSE(Running(skill));
    EXPECT_FALSE(skill->mCurrentBullet->ActiveSelf());
    EXPECT_EQ(skill->mIndexHitted, index);
}

} // namespace
} // namespace kitstest
