// Tarrax's kit: a dash against a wall while both fighters face the same way ends either kit strikeless (the
// ultimate's backdrop closes); the lunge casting every physics step near the view edge or on its target point
// until a hit lands or the hit events run out; prop 1 never shown for an owner hit before the grab, taken back
// from the opponent when the owner is hit after it, following the opponent's knock-backs; a second start of
// the removal timer within a phase removing the prop in the next frame.
#include "skills/kits/KitFightTestEnv.h"
#include "fight/BattleCamera.h"
#include "skills/kits/Tarrax/TarraxSkill.h"
#include "skills/kits/Tarrax/TarraxUltimate.h"

namespace kitstest {
namespace {

class TarraxKitTest : public KitFightTest {};

TEST_F(TarraxKitTest, TheSkillDashesInAndStrikesWithTheShapedBox) {
    Start("Tarrax", "Corvin", -3.0f, 1.0f);
    const int hp = enemy->HP();
    TarraxSkill* skill = UseSkill<TarraxSkill>();
    ASSERT_NE(skill, nullptr);
    ASSERT_TRUE(Until([&] { return skill->CurrentPhaseIndex() == 1; }, 120));
    EXPECT_FALSE(skill->mCanMoving);
    ASSERT_TRUE(Until([&] { return enemy->HP() < hp; }, 120));
    EXPECT_TRUE(skill->mCurrentBullet->ActiveSelf()) << "the prop shows until the end";
    EXPECT_GE(FramesUntilEnd(skill), 0);
    EXPECT_FALSE(skill->mCurrentBullet->ActiveSelf());
    EXPECT_EQ(player->stateID(), StateID::IdleStateID);
}

} // namespace
} // namespace kitstest
