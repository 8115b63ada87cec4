// The probes (ground, wall, contact, reach), walking, and the pushes: an attacker's, a victim's, a blocker's
// and the wall bounce with its layer switch; the shadow.
#include "fight/FightTestEnv.h"

#include "engine/physics/Rigidbody2D.h"

namespace fighttest {
namespace {

class PhysicsProbeTest : public FightTest {
protected:
    FighterPhysicController& Physics(BaseCharacter* f) { return *f->physicHandler; }
    float VelocityX(BaseCharacter* f) { return Physics(f).rigidBody->Velocity().x; }
    int Layer(BaseCharacter* f) { return f->bodyTrans->Layer(); }
    // A hit record with the given normal and wall forces for every weight class.
    HitEvent Blow(glm::vec2 normal, glm::vec2 wall, float duration = 0.1f) {
        HitEvent e;
        for (float w : {1.0f, 1.2f, 1.5f}) {
            e.listHittedForceInfo.push_back({w, {normal, duration}});
            e.listForceOnWall.push_back({w, {wall, duration}});
        }
        return e;
    }
};

TEST_F(PhysicsProbeTest, ProbesSeeTheFloorTheWallsAndTheOpponentButNeverTheirOwnColliders) {
    Fight("Corvin", "Talvok", -1.5f, 1.5f);
    Release();
    Frames(3);
    EXPECT_TRUE(player->isGround());
    EXPECT_FALSE(player->isHitWall());
    EXPECT_FALSE(player->isHitOpponent());
    EXPECT_FALSE(player->isHitAtkOpponent()); // 3 units apart, the reach ends 1.75 from the centre

    enemy->Trans().SetPosition(glm::vec3(0.0f, 0.0f, 0.0f)); // 1.5 apart: within reach, not touching
    Frames(2);
    EXPECT_TRUE(player->isHitAtkOpponent());
    EXPECT_FALSE(player->isHitOpponent());
    EXPECT_NEAR(Physics(player).pointHitColOpponent.x, -0.35f, 0.02f);

    enemy->Trans().SetPosition(glm::vec3(-0.7f, 0.0f, 0.0f)); // 0.8 apart: the widened capsules touch
    Frames(2);
    EXPECT_TRUE(player->isHitOpponent());
    EXPECT_TRUE(enemy->isHitOpponent());

    player->Trans().SetPosition(glm::vec3(-5.6f, 0.0f, 0.0f)); // 0.05 from the wall
    Frames(2);
    EXPECT_TRUE(player->isHitWall());
}

TEST_F(PhysicsProbeTest, WalkingMovesTheTransformByTheFixedStepOnlyOnTheGround) {
    Fight("Corvin", "Talvok", -3.0f, 3.0f);
    Release();
    Frames(2);
    const float x = player->Trans().Position().x;
    Physics(player).OnMove(glm::vec3(1.0f, 0.0f, 0.0f), 5.0f);
    EXPECT_FLOAT_EQ(player->Trans().Position().x, x + 5.0f * 0.02f);
    Physics(player).isGround = false;
    Physics(player).OnMove(glm::vec3(1.0f, 0.0f, 0.0f), 5.0f);
    EXPECT_FLOAT_EQ(player->Trans().Position().x, x + 0.1f);
}

TEST_F(PhysicsProbeTest, AnAttackersPushIsSkippedWhileTouchingUnlessAskedToSkipTheTest) {
    Fight("Corvin", "Talvok");
    FighterPhysicController& p = Physics(player);
    p.isHitOpponent = true;
    p.SetForce(glm::vec2(1.0f, 0.0f), ForceInfo{{2.0f, 0.0f}, 0.1f}, false);
    EXPECT_EQ(VelocityX(player), 0.0f);
    EXPECT_FALSE(p.mCanApplyForceOpponent);
    p.SetForce(glm::vec2(-1.0f, 0.0f), ForceInfo{{2.0f, 0.0f}, 0.1f}, true);
    EXPECT_NEAR(VelocityX(player), -2.0f / p.weightCharacter, 1e-4f); // toward -x, impulse over mass
    EXPECT_TRUE(p.mCanApplyForceOpponent);
    p.SetForce(glm::vec2(1.0f, 0.0f), ForceInfo{{1.0f, 0.0f}, 0.0f}, true);
    EXPECT_NEAR(VelocityX(player), 1.0f / p.weightCharacter, 1e-4f); // the velocity is zeroed first
}

TEST_F(PhysicsProbeTest, APushEndsWhenItsTimerRunsOut) {
    Fight("Corvin", "Talvok", -3.0f, 3.0f);
    Release();
    Frames(2);
    player->ChangeState(player->hittedState.get(), true); // not idle: the idle brake would stop it at once
    Physics(player).SetForce(glm::vec2(1.0f, 0.0f), ForceInfo{{3.0f, 0.0f}, 0.1f}, true);
    Frames(3);
    EXPECT_GT(VelocityX(player), 0.5f);
    Frames(5);
    EXPECT_EQ(VelocityX(player), 0.0f);
    EXPECT_FALSE(Physics(player).mCanApplyForceOpponent);
}

TEST_F(PhysicsProbeTest, ABlockedHitAgainstAWallPushesAwayWithHalfTheForceAndNoBounce) {
    Fight("Corvin", "Talvok");
    FighterPhysicController& p = Physics(player);
    p.isHitWall = true;
    // The attacker is on the right: the blocker's own direction points at it.
    p.SetForceHitted(glm::vec2(1.0f, 0.0f), Blow({4.0f, 2.0f}, {-1.5f, 2.0f}), true);
    EXPECT_NEAR(VelocityX(player), -2.0f / p.weightCharacter, 1e-4f);
    EXPECT_NEAR(p.rigidBody->Velocity().y, 0.0f, 1e-4f);
    EXPECT_FALSE(p.canForceOnWall);
    EXPECT_EQ(Layer(player), engine::Layers::NameToLayer("PLAYER"));
}

TEST_F(PhysicsProbeTest, AWallBounceThrowsBackThroughTheOpponentAndReturnsToItsLayer) {
    Fight("Corvin", "Talvok", -5.6f, -4.4f);
    Release();
    Frames(3);
    ASSERT_TRUE(player->isHitWall());
    player->ChangeState(player->hittedState.get(), true);
    FighterPhysicController& p = Physics(player);
    p.SetForceHitted(glm::vec2(1.0f, 0.0f), Blow({4.0f, 0.0f}, {-1.5f, 2.0f}, 0.15f), false);
    EXPECT_TRUE(p.canForceOnWall);
    EXPECT_EQ(Layer(player), engine::Layers::NameToLayer("NONE_OPPONENT"));
    // The wall force (-1.5) is negated away from the attacker and again off the wall: toward the attacker.
    EXPECT_NEAR(VelocityX(player), -1.5f / p.weightCharacter, 1e-4f);
    EXPECT_GT(p.rigidBody->Velocity().y, 0.0f);
    Until([&] { return !p.mCanApplyForceOpponent; }, 30);
    EXPECT_FALSE(p.canForceOnWall);
    EXPECT_EQ(Layer(player), engine::Layers::NameToLayer("PLAYER"));
}

TEST_F(PhysicsProbeTest, AZeroWallForceNeverBouncesEvenAgainstAWall) {
    Fight("Corvin", "Talvok");
    FighterPhysicController& p = Physics(player);
    p.isHitWall = true;
    p.SetForceHitted(glm::vec2(-1.0f, 0.0f), Blow({4.0f, 1.0f}, {0.0f, 0.0f}), false);
    EXPECT_FALSE(p.canForceOnWall);
    EXPECT_NEAR(VelocityX(player), 4.0f / p.weightCharacter, 1e-4f); // the normal force, away from the attacker
    EXPECT_EQ(Layer(player), engine::Layers::NameToLayer("PLAYER"));
}

TEST_F(PhysicsProbeTest, WithoutAForceForItsWeightAFighterIsNotPushed) {
    Fight("Corvin", "Talvok");
    HitEvent e;
    e.listHittedForceInfo.push_back({9.0f, {{4.0f, 1.0f}, 0.1f}}); // no entry for the fighter's weight
    Physics(player).SetForceHitted(glm::vec2(1.0f, 0.0f), e, false);
    EXPECT_EQ(VelocityX(player), 0.0f);
    EXPECT_FALSE(Physics(player).mCanApplyForceOpponent);
}

TEST_F(PhysicsProbeTest, AThrownFighterBackOnTheGroundReturnsToItsLayerInIdle) {
    Fight("Corvin", "Talvok");
    Release();
    Frames(2);
    player->bodyTrans->SetLayer(engine::Layers::NameToLayer("NONE_OPPONENT"));
    Frames(1); // idle checks the layer every frame
    EXPECT_EQ(Layer(player), engine::Layers::NameToLayer("PLAYER"));
    enemy->bodyTrans->SetLayer(engine::Layers::NameToLayer("NONE_OPPONENT"));
    Frames(1);
    EXPECT_EQ(Layer(enemy), engine::Layers::NameToLayer("NPC"));
}

TEST_F(PhysicsProbeTest, TheShadowShrinksWithHeightAndVanishesTwoUnitsUp) {
    Fight("Corvin", "Talvok");
    engine::GameObject* shadow = Physics(player).shadowObject.Get();
    ASSERT_NE(shadow, nullptr);
    Frames(1);
    EXPECT_NEAR(shadow->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    player->Trans().SetPosition(glm::vec3(-1.0f, 1.0f, 0.0f));
    Frames(1);
    EXPECT_NEAR(shadow->GetTransform().LocalScale().x, 0.5f, 0.05f);
    EXPECT_NEAR(shadow->GetTransform().Position().y, 0.0f, 1e-4f); // on the floor
    player->Trans().SetPosition(glm::vec3(-1.0f, 3.0f, 0.0f));
    Frames(1);
    EXPECT_NEAR(shadow->GetTransform().LocalScale().x, 0.0f, 1e-4f);
}

} // namespace
} // namespace fighttest
