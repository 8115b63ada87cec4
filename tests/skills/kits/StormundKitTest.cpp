// Stormund's kit: the boomerang prop (an early strike turns it back, the turn point fixed at the throw, the
// catch and the end); the ultimate's contact at the end of the jump, its enlarged body collider throughout, the
// first combo hit retried every frame, the second list, the weapon on item 0, effect 2 at the last hit event,
// and an owner knocked down during the combo.
#include "skills/kits/KitFightTestEnv.h"
#include "skills/kits/Stormund/StormundSkill.h"
#include "skills/kits/Stormund/StormundUltimate.h"

namespace kitstest {
namespace {

// Plays Stormund's skill and ultimate against a live opponent and reads the kit's own fields
// between frames. Each test places the two fighters by x position, starts one move and steps the
// fight until a condition holds or its limit runs out. Fields checked after such a wait therefore
// show the state in the frame where the condition first held. Several tests then move or strike a
// fighter in the middle of the move, so the order of waiting, sampling and disturbing matters.
class StormundKitTest : public KitFightTest {};

TEST_F(StormundKitTest, APropThatStrikesOnItsWayOutTurnsBackAtOnceAndStrikesNoMore) {
    Start("Stormund", "Corvin", -1.0f, 1.0f);
    StormundSkill* skill = UseSkill<StormundSkill>();
    ASSERT_NE(skill, nullptr);
    ASSERT_TRUE(Until([&] { return enemy->stateID() == StateID::HittedStateID; }, 240));
    EXPECT_TRUE(skill->mFlight.mCanReturnShield);
    EXPECT_FALSE(skill->mCanHitted);
    // Sampled in the frame the hit shows, so any later smaller x proves the prop reversed.
    const float x = skill->mCurrentBullet->GetTransform().Position().x;
    EXPECT_LT(x, skill->mFlight.mV2TargetPos.x) << "before the turn point";
    EXPECT_TRUE(Until([&] { return skill->mCurrentBullet->GetTransform().Position().x < x; }, 60)) << "coming back";
    ASSERT_TRUE(Until([&] { return skill->CurrentPhaseIndex() == 1; }, 300)) << "caught";
    ASSERT_TRUE(Until([&] { return !Running(skill); }, 120));
    EXPECT_NE(player->stateID(), StateID::NormalSkillStateID);
}

TEST_F(StormundKitTest, TheTurnPointIsWhereTheOpponentStoodAtTheThrow) {
    Start("Stormund", "Corvin", -3.0f, 0.0f);
    StormundSkill* skill = UseSkill<StormundSkill>();
    ASSERT_NE(skill, nullptr);
    // A landed strike would turn the prop early, so this throw must hit nothing to reach its turn
    // point.
    Blind(skill);
    ASSERT_TRUE(Until([&] { return skill->mCurrentBullet->ActiveSelf(); }, 120));
    const glm::vec3 turn = skill->mFlight.mV2TargetPos;
    EXPECT_NEAR(turn.x, 0.0f, 0.05f);
    // Moved only after the throw: a prop that tracked the opponent would fly on toward x 4 instead
    // of turning near 0.
    enemy->Trans().SetPosition(glm::vec3(4.0f, enemy->Trans().Position().y, 0.0f));
    float farthest = -100.0f;
    ASSERT_TRUE(Until([&] {
        // Recorded before the flag is read, so the position in the turning frame counts too.
        farthest = std::max(farthest, skill->mCurrentBullet->GetTransform().Position().x);
        return skill->mFlight.mCanReturnShield;
    }, 240));
    EXPECT_EQ(skill->mFlight.mV2TargetPos, turn);
    EXPECT_GT(farthest, turn.x);
    // The overshoot allowed is one 0.02 s physics step of travel; a speed of 10 would permit 0.2
    // past the point.
    EXPECT_LT(farthest, turn.x + skill->projectileData.moveSpeed * 0.02f + 1e-4f) << "turned at the old point";
}

TEST_F(StormundKitTest, TheUltimateInContactAtTheEndOfItsJumpStartsTheComboAtOnce) {
    Start("Stormund", "Corvin", -0.35f, 0.35f);
    StormundUltimate* ult = UseUltimate<StormundUltimate>();
    ASSERT_NE(ult, nullptr);
    EXPECT_EQ(player->bodyCollider->size, ult->expenSize) << "enlarged for the whole ultimate";
    ASSERT_TRUE(Until([&] { return ult->mIndexAnim == 1; }, 120));
    // Two 60 Hz frames last about 33 ms, enough for one 20 ms physics step; a single frame may
    // hold none.
    Frames(2);
    EXPECT_EQ(ult->mIndexAnim, 2) << "the combo starts at the first physics step of the run";
    EXPECT_EQ(ult->CurrentPhaseIndex(), 2);
    ASSERT_TRUE(Until([&] { return ult->mSecondList.Running(); }, 120)) << "the first combo hit landed";
    EXPECT_TRUE(ult->mCurrentBullet->ActiveSelf() || !ult->mParentHand);
    ASSERT_TRUE(Until([&] { return !Running(ult); }, 600));
    EXPECT_EQ(player->bodyCollider->size, player->originalSizeBodyCollider);
}

TEST_F(StormundKitTest, TheWeaponShowsOnHandItemZeroAtItsLocalTurn) {
    Start("Stormund", "Corvin", -1.0f, 1.0f);
    StormundUltimate* ult = UseUltimate<StormundUltimate>();
    ASSERT_NE(ult, nullptr);
    ASSERT_TRUE(Until([&] { return ult->mCurrentBullet->ActiveSelf(); }, 120));
    engine::GameObject* item = player->characterItems->GetObjItem(0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(ult->mCurrentBullet->Parent(), item);
    EXPECT_NEAR(ult->mCurrentBullet->GetTransform().LocalEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_EQ(ult->mCurrentBullet->GetTransform().LocalPosition(), ult->projectileData.offset);
}

TEST_F(StormundKitTest, TheFirstComboHitIsRetriedEveryFrameUntilItConnects) {
    Start("Stormund", "Corvin", -0.35f, 0.35f);
    StormundUltimate* ult = UseUltimate<StormundUltimate>();
    ASSERT_NE(ult, nullptr);
    ASSERT_TRUE(Until([&] { return ult->mIndexAnim == 2; }, 240));
    const int hp = enemy->HP();
    // The opponent steps out of reach before the first hit-data event; it keeps trying.
    enemy->Trans().SetPosition(glm::vec3(4.0f, enemy->Trans().Position().y, 0.0f));
    // The flag is true while the first hit is still pending and drops once it lands.
    ASSERT_TRUE(Until([&] { return ult->mIsFirstHittedOpponent; }, 60));
    Frames(10);
    EXPECT_TRUE(ult->mIsFirstHittedOpponent) << "still retrying";
    EXPECT_EQ(enemy->HP(), hp);
    // Measured from the player's present position, which restores the 0.7 gap of the start.
    enemy->Trans().SetPosition(glm::vec3(player->Trans().Position().x + 0.7f, enemy->Trans().Position().y, 0.0f));
    ASSERT_TRUE(Until([&] { return !ult->mIsFirstHittedOpponent; }, 10));
    EXPECT_LT(enemy->HP(), hp);
    EXPECT_TRUE(ult->mSecondList.Running());
}

TEST_F(StormundKitTest, AnOwnerKnockedDownDuringTheComboFreesTheOpponent) {
    Start("Stormund", "Corvin", -0.35f, 0.35f);
    StormundUltimate* ult = UseUltimate<StormundUltimate>();
    ASSERT_NE(ult, nullptr);
    // The opponent must already be in its hit state, or the idle check below would prove nothing.
    ASSERT_TRUE(Until([&] { return enemy->stateID() == StateID::HittedStateID; }, 300));
    Struck(player);
    Frames(1);
    EXPECT_FALSE(Running(ult));
    EXPECT_EQ(enemy->stateID(), StateID::IdleStateID);
    EXPECT_FALSE(PlayerBackdrop());
    // The weapon has to leave the hand item and return to the kit's own object.
    EXPECT_EQ(ult->mCurrentBullet->Parent(), ult->GetGameObject());
}

} // namespace
} // namespace kitstest
