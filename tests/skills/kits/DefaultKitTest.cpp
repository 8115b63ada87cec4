// The default kit end to end on its generated templates: the normal skill's prop and sweep (one strike,
// at most one cast per hit event on a miss, the sweep's shape), the ultimate's dash, its timed strikes and
// 1.5 s end, the wall stop and the computer's ultimate clock.
#include "skills/SkillTestEnv.h"

#include "engine/physics/BoxCollider2D.h"
#include "fight/BattleMenu.h"
#include "fight/character/HitboxArea.h"
#include "fight/character/NpcControl.h"
#include "skills/kits/Default/DefaultSkill.h"
#include "skills/kits/Default/DefaultUltimate.h"

namespace skilltest {
namespace {

// Plays the default kit inside real fights: a test places the two fighters, enters the skill or
// ultimate state through ChangeState, and only then reads the kit out of that state. From there
// frames are stepped until a fighter's state, a kit phase or a prop changes, and the kit's
// counters, HP and backdrop flag are compared. Some tests write kit or fighter fields by hand to
// reach a situation directly, so the order of those writes and the next step matters.
class DefaultKitTest : public SkillTest {
protected:
    // The ten settling frames can move the fighters, so both are put back afterwards; the tests
    // depend on the exact distance between them.
    void Start(float playerX, float enemyX) {
        Fight("Bramblejack", "Kestra", playerX, enemyX);
        Release();
        Frames(10);
        PutAt(playerX, enemyX);
        player->SetMP(100.0f);
    }
    // The cast gives null when the state holds no kit or one of another type, so callers enter the
    // state first and then assert the result.
    DefaultSkill* Skill() { return dynamic_cast<DefaultSkill*>(player->normalSkillState->skillData.Get()); }
    DefaultUltimate* Ultimate() { return dynamic_cast<DefaultUltimate*>(player->ultimateState->_ultimateData.Get()); }
};

// Runs mirrored for both facings, because the prop's heading and offset must flip with the owner.
TEST_F(DefaultKitTest, TheNormalSkillStrikesOnceThroughItsPropAndTheFighterGoesBackToIdle) {
    for (bool right : {true, false}) {
        Start(right ? -0.6f : 0.6f, right ? 0.6f : -0.6f);
        const int hp = enemy->HP();
        player->ChangeState(player->normalSkillState.get(), false);
        DefaultSkill* skill = Skill();
        ASSERT_NE(skill, nullptr);
        ASSERT_NE(skill->mCurrentBullet.Get(), nullptr);
        EXPECT_FALSE(skill->mCurrentBullet->ActiveSelf()) << "hidden until its spawn event";
        ASSERT_TRUE(Until([&] { return enemy->stateID() == StateID::HittedStateID; }, 60)) << right;
        EXPECT_LT(enemy->HP(), hp);
        EXPECT_FALSE(skill->mCanHitted) << "it strikes once";
        EXPECT_EQ(skill->mCurrentBullet->GetTransform().Right().x, right ? 1.0f : -1.0f);
        const float propX = skill->mCurrentBullet->GetTransform().Position().x;
        // The offset is mirrored by the facing: an offset of 0.5 would put the prop at owner x +
        // 0.5 facing right and at owner x - 0.5 facing left.
        EXPECT_NEAR(propX - player->Trans().Position().x, (right ? 1.0f : -1.0f) * skill->projectileData.offset.x, 1e-4f);
        ASSERT_TRUE(Until([&] { return player->stateID() == StateID::IdleStateID; }, 120));
        EXPECT_FALSE(skill->GetGameObject()->ActiveInHierarchy());
        EXPECT_FALSE(skill->mCurrentBullet->ActiveSelf());
        EXPECT_EQ(skill->mCurrentBullet->Parent(), skill->GetGameObject()) << "props go back under the skill";
    }
}

// At eight units apart nothing is struck, so the kit goes through its hit events without a strike
// to stop it.
TEST_F(DefaultKitTest, AMissCastsOncePerHitEventAndNoMore) {
    Start(-4.0f, 4.0f);
    player->ChangeState(player->normalSkillState.get(), false);
    DefaultSkill* skill = Skill();
    ASSERT_NE(skill, nullptr);
    const int events = static_cast<int>(skill->listAnimationInfo[0].arrayHitEvents.size());
    ASSERT_EQ(events, 3);
    ASSERT_TRUE(Until([&] { return skill->mCurrentBullet->ActiveSelf(); }, 60));
    // These frames must cover all three events. A cast repeated within one event would push the
    // index past 3, and a skipped one would leave it below.
    Frames(10);
    EXPECT_EQ(skill->mIndexHitted, events);
    EXPECT_EQ(enemy->stateID(), StateID::IdleStateID);
}

// The sweep: a box at most 0.1 wide from the template box's place, over the rest of its width (at least
// 0.01). A small target at a given distance ahead of the box's centre is met or not.
TEST_F(DefaultKitTest, TheSweepIsAThinBoxOverTheRestOfTheWidth) {
    struct Case {
        float width;
        float ahead; // target centre ahead of the box centre, along the facing
        bool met;
    };
    // Worked through: width 1.0 starts as a 0.1 box and travels 0.9, so its front edge reaches
    // 0.95 and meets a target whose near side is at 0.89. Its back edge starts at -0.05, so a
    // target at -0.3 stays behind. Width 0.05 leaves nothing to travel and takes the 0.01 minimum,
    // reaching 0.035: the target at 0.03 is met, the one at 0.2 is not.
    const std::vector<Case> cases = {
        {1.0f, 0.9f, true},    // inside the 0.9 sweep
        {1.0f, -0.3f, false},  // inside the box, behind the thin start: not met
        {0.05f, 0.03f, true},  // 0.05 box swept over 0.01
        {0.05f, 0.2f, false},
    };
    for (bool right : {true, false}) {
        for (const Case& c : cases) {
            // The opponent itself stands nine units away, so a hit can come only from the small
            // target.
            Start(right ? -3.0f : 3.0f, right ? 6.0f : -6.0f);
            player->ChangeState(player->normalSkillState.get(), false);
            DefaultSkill* skill = Skill();
            ASSERT_NE(skill, nullptr);
            // A small target on the opponent's side.
            engine::GameObject* target = engine::GameObject::Create("Target", enemy->bodyTrans.Get());
            // Being a child of the opponent's body with its layer and a hitbox, the target passes
            // its hit on to the opponent, whose state is what the test reads.
            target->SetTag("NPC");
            target->SetLayer(enemy->bodyTrans->Layer());
            auto* box = target->AddComponent<engine::BoxCollider2D>();
            box->size = glm::vec2(0.02f, 0.2f);
            target->AddComponent<HitboxArea>();
            skill->boxCollider2D->size.x = c.width;
            ASSERT_TRUE(Until([&] { return skill->mCurrentBullet->ActiveSelf(); }, 60));
            // Read only once the prop is shown, as the target has to be placed relative to where
            // the box really is in the world.
            const glm::vec2 centre = skill->boxCollider2D->Bounds().Center();
            const float sign = right ? 1.0f : -1.0f;
            target->GetTransform().SetPosition(glm::vec3(centre.x + sign * c.ahead, centre.y, 0.0f));
            // Hit events may already have been used up while waiting for the prop. Rewinding the
            // index and allowing a strike again makes the next kit frame cast.
            skill->mIndexHitted = 0;
            skill->mCanHitted = true;
            // Stepping the kit alone keeps the engine from moving the fighters or the target
            // between the measurement and the cast.
            skill->RunFrame();
            EXPECT_EQ(enemy->stateID() == StateID::HittedStateID, c.met) << "width " << c.width << " ahead " << c.ahead
                                                                        << " right " << right;
        }
    }
}

TEST_F(DefaultKitTest, AnUltimateStartedWithinItsStopDistanceStrikesAtTheFirstPhysicsStepWithoutMoving) {
    Start(-0.4f, 0.4f);
    const float x = player->Trans().Position().x;
    player->ChangeState(player->ultimateState.get(), false);
    DefaultUltimate* ultimate = Ultimate();
    ASSERT_NE(ultimate, nullptr);
    // Guards the premise: the fighters are 0.8 apart, and if the stop distance were tuned below
    // that, the test would fail here instead of looking like a movement fault.
    ASSERT_LT(enemy->Trans().Position().x - x, ultimate->plusDistanceToStarSkill) << "within the stop distance";
    ASSERT_TRUE(Until([&] { return ultimate->CurrentPhaseIndex() == 1; }, 3));
    EXPECT_FLOAT_EQ(player->Trans().Position().x, x);
    EXPECT_FALSE(ultimate->mCanMoving);
}

TEST_F(DefaultKitTest, TheUltimateEndsOneAndAHalfSecondsAfterItsFirstHitEvent) {
    Start(-3.0f, 3.0f);
    player->ChangeState(player->ultimateState.get(), false);
    DefaultUltimate* ultimate = Ultimate();
    ASSERT_NE(ultimate, nullptr);
    ASSERT_TRUE(Until([&] { return ultimate->CurrentPhaseIndex() == 1; }, 300)) << "the dash arrives";
    const double strikeStart = engine::Time::GetTime();
    const float firstHit = ultimate->listAnimationInfo[1].arrayEventAction[1].durationAction;
    // The strike clip must outlast the timed end; otherwise the clip running out could end the kit
    // and the timer would go unproven.
    ASSERT_GT(ultimate->listAnimationInfo[1].durationAnim, firstHit + DefaultUltimate::kEndAfterHit);
    ASSERT_TRUE(Until([&] { return !ultimate->GetGameObject()->ActiveInHierarchy(); }, 300));
    const double lasted = engine::Time::GetTime() - strikeStart;
    const double frame = engine::Time::DeltaTime();
    EXPECT_GE(lasted, firstHit + DefaultUltimate::kEndAfterHit - 1e-6);
    // Both the start of the strike phase and the end are seen only at frame boundaries, hence two
    // frames of slack. A first hit at 0.2 s, for example, would allow an end from 1.7 s to 1.7 s
    // plus two frames.
    EXPECT_LE(lasted, firstHit + DefaultUltimate::kEndAfterHit + 2 * frame + 1e-6);
    EXPECT_EQ(player->stateID(), StateID::IdleStateID);
    EXPECT_FALSE(BattleMenu::IsUltimateP1) << "the backdrop closed";
    EXPECT_LT(enemy->HP(), enemy->maxHP);
}

TEST_F(DefaultKitTest, AtAWallBehindTheOpponentTheRunEndsAndTheBackdropCloses) {
    Start(-3.0f, 3.0f);
    player->ChangeState(player->ultimateState.get(), false);
    DefaultUltimate* ultimate = Ultimate();
    ASSERT_NE(ultimate, nullptr);
    // Both facing the same way with the owner at a wall: the opponent jumped over and landed behind.
    enemy->isFacingRight = player->isFacingRight;
    // No frame runs between setting the wall flag and calling OnMoving, so the physics cannot
    // refresh the flag before it is read. The checks that follow also show that the end happens
    // within that call.
    player->physicHandler->isHitWall = true;
    ultimate->OnMoving();
    EXPECT_FALSE(ultimate->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(player->stateID(), StateID::IdleStateID);
    EXPECT_FALSE(BattleMenu::IsUltimateP1);
}

TEST_F(DefaultKitTest, AnOwnerStruckDuringTheUltimateEndsItNextFrameAndTheBackdropCloses) {
    Start(-3.0f, 3.0f);
    player->ChangeState(player->ultimateState.get(), false);
    DefaultUltimate* ultimate = Ultimate();
    ASSERT_TRUE(BattleMenu::IsUltimateP1);
    // Borrows the hit event of the opponent's first combat entry. The reference cast throws if
    // that entry is of another type.
    const auto& hit = dynamic_cast<const ConfigHitDataCombat&>(*enemy->animInfo->listConfigCombat.front()).hitEvent;
    player->OnGetHit(player->Trans().Position(), glm::vec3(-1, 0, 0), hit, 0.5f, false);
    Frames(1);
    EXPECT_FALSE(ultimate->GetGameObject()->ActiveInHierarchy());
    EXPECT_FALSE(BattleMenu::IsUltimateP1);
    // Ending the kit must not send the owner to idle here, or it would cancel the hit reaction
    // that caused the end.
    EXPECT_EQ(player->stateID(), StateID::HittedStateID);
}

TEST_F(DefaultKitTest, TheComputersUltimateRestartsItsUltimateClockOnEveryEnd) {
    // The sides are swapped so that the computer owns the default kit; the player's helpers above
    // do not apply.
    Fight("Kestra", "Bramblejack", -3.0f, 3.0f);
    Release();
    Frames(2);
    AIControl* ai = dynamic_cast<NpcControl*>(enemy)->aiControl.Get();
    ASSERT_NE(ai, nullptr);
    // A second use shows that the restart is not a one-time effect.
    for (int use = 0; use < 2; ++use) {
        // A non-zero clock makes the reset visible: without it the value could not read exactly 0
        // at the end.
        ai->runingTimeCheckUseUltimate = 7.0f;
        ai->canUseUltimateMove = true;
        enemy->SetMP(100.0f);
        enemy->ChangeState(enemy->ultimateState.get(), false);
        EXPECT_FALSE(ai->canUseUltimateMove);
        ASSERT_TRUE(Until([&] { return enemy->stateID() == StateID::IdleStateID; }, 400)) << use;
        EXPECT_EQ(ai->runingTimeCheckUseUltimate, 0.0f) << use;
    }
}

} // namespace
} // namespace skilltest
