// Zenithar's kit: the beam's effect stuck on the bone only for a landed strike; the ultimate's contact dash
// ending 0.5 inside the view edge, its end as soon as both fighters face the same way after the dash, its
// enlarged body collider, and an owner hit closing the backdrop and freeing the opponent.
#include "skills/kits/KitFightTestEnv.h"
#include "fight/BattleCamera.h"
#include "skills/BaseEffect.h"
#include "skills/kits/Zenithar/ZenitharSkill.h"
#include "skills/kits/Zenithar/ZenitharUltimate.h"

namespace kitstest {
namespace {

class ZenitharKitTest : public KitFightTest {
protected:
    int EffectsOnBone(const ZenitharSkill& skill) {
        engine::GameObject* bone = skill.mParentOpponentBody.Get();
        if (bone == nullptr) return 0;
        int n = 0;
        for (BaseEffect* e : engine::Engine::Current()->FindObjectsOfType<BaseEffect>())
            n += e->GetGameObject()->Parent() == bone && e->GetGameObject()->ActiveInHierarchy() ? 1 : 0;
        return n;
    }
};

TEST_F(ZenitharKitTest, ALandedBeamStrikeSticksTheEffectOnTheBoneAndAMissDoesNot) {
    struct Case {
        bool blind;
        bool effect;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        Start("Zenithar", "Corvin", -1.0f, 1.0f);
        ZenitharSkill* skill = UseSkill<ZenitharSkill>();
        ASSERT_NE(skill, nullptr);
        if (c.blind) Blind(skill);
        ASSERT_TRUE(Until([&] { return skill->mCanHitted; }, 120));
        ASSERT_TRUE(Until([&] { return skill->mIndexHitted >= 1; }, 120));
        Frames(1);
        EXPECT_EQ(EffectsOnBone(*skill) > 0, c.effect) << c.blind;
        EXPECT_EQ(enemy->stateID() == StateID::HittedStateID, c.effect);
    }
}

TEST_F(ZenitharKitTest, TheUltimateDashThatTouchesNothingEndsHalfAUnitInsideTheViewEdge) {
    Start("Zenithar", "Corvin", -1.0f, 1.0f, WideArena());
    ZenitharUltimate* ult = UseUltimate<ZenitharUltimate>();
    ASSERT_NE(ult, nullptr);
    EXPECT_EQ(player->bodyCollider->size, ult->expenSize);
    // The opponent is lifted out of the way: the dash never touches it.
    enemy->physicHandler->rigidBody->SetGravityScale(0.0f);
    enemy->Trans().SetPosition(glm::vec3(1.0f, 6.0f, 0.0f));
    ASSERT_TRUE(Until([&] { return !Running(ult); }, 600));
    EXPECT_FALSE(ult->DashOver());
    EXPECT_GE(player->Trans().Position().x, BattleCamera::I()->GetRight() - ContactDashStriker::kViewEdgeMargin - 0.2f);
    EXPECT_EQ(player->bodyCollider->size, player->originalSizeBodyCollider);
}

TEST_F(ZenitharKitTest, AfterTheDashFacingTheSameWayEndsTheUltimateAtTheNextPhysicsStep) {
    Start("Zenithar", "Corvin", -0.35f, 0.35f);
    ZenitharUltimate* ult = UseUltimate<ZenitharUltimate>();
    ASSERT_NE(ult, nullptr);
    ASSERT_TRUE(Until([&] { return ult->DashOver(); }, 30));
    EXPECT_EQ(ult->CurrentPhaseIndex(), 1);
    Frames(1);
    ASSERT_TRUE(Running(ult));
    enemy->isFacingRight = player->isFacingRight;
    Frames(1);
    EXPECT_FALSE(Running(ult));
    EXPECT_FALSE(PlayerBackdrop());
}

TEST_F(ZenitharKitTest, AnOwnerHitDuringTheStrikesClosesTheBackdropAndFreesTheOpponent) {
    Start("Zenithar", "Corvin", -0.35f, 0.35f);
    ZenitharUltimate* ult = UseUltimate<ZenitharUltimate>();
    ASSERT_NE(ult, nullptr);
    ASSERT_TRUE(Until([&] { return enemy->stateID() == StateID::HittedStateID; }, 120));
    EXPECT_TRUE(PlayerBackdrop());
    Struck(player);
    Frames(1);
    EXPECT_FALSE(Running(ult));
    EXPECT_FALSE(PlayerBackdrop());
    EXPECT_EQ(enemy->stateID(), StateID::IdleStateID);
}

} // namespace
} // namespace kitstest
