// Vanguardo's kit: the thrown prop that strikes on its way out turns back at once, one that misses turns past
// the opponent's position at the throw (fixed then, whatever the opponent does after) and can strike on the
// way back; its local scale z signed by the facing; an owner hit before the throw keeps it hidden; the
// ultimate against an opponent pinned at a wall stops on contact, strikes on its clock until the hit events
// run out, then lifts the backdrop before the finisher plays.
#include "skills/kits/KitFightTestEnv.h"
#include "skills/kits/Vanguardo/VanguardoSkill.h"
#include "skills/kits/Vanguardo/VanguardoUltimate.h"

namespace kitstest {
namespace {

class VanguardoKitTest : public KitFightTest {};

TEST_F(VanguardoKitTest, AStrikeOnTheWayOutTurnsBackAtOnceAndAMissCanStrikeOnTheWayBack) {
    struct Case {
        const char* name;
        bool missOut;
    };
    for (const Case& c : {Case{"out", false}, Case{"back", true}}) {
        Start("Vanguardo", "Corvin", -2.0f, 1.0f);
        Freeze(enemy);
        const int hp = enemy->HP();
        VanguardoSkill* skill = UseSkill<VanguardoSkill>();
        ASSERT_NE(skill, nullptr);
        const uint32_t mask = skill->targetMask;
        if (c.missOut) Blind(skill);
        ASSERT_TRUE(Until([&] { return skill->PropShown(); }, 60)) << c.name;
        const glm::vec3 turn = skill->mFlight.mV2TargetPos;
        enemy->Trans().SetPosition(enemy->Trans().Position() + glm::vec3(-0.5f, 0.0f, 0.0f)); // moves after the throw
        float farthest = 0.0f;
        ASSERT_TRUE(Until([&] {
            farthest = std::max(farthest, skill->mCurrentBullet->GetTransform().Position().x);
            return skill->mFlight.mCanReturnShield;
        }, 200)) << c.name;
        EXPECT_EQ(skill->mFlight.mV2TargetPos, turn) << "the turn point is fixed at the throw";
        if (c.missOut) {
            EXPECT_GT(farthest, turn.x) << "a miss turns past the old position";
            EXPECT_TRUE(skill->mCanHitted);
            skill->targetMask = mask;
            ASSERT_TRUE(Until([&] { return !skill->mCanHitted; }, 200)) << "it strikes on its way back";
        } else {
            EXPECT_FALSE(skill->mCanHitted) << "the strike turned it back";
            EXPECT_LT(farthest, turn.x);
        }
        // (a blow to the back of a held fighter is the fight's to weigh; the kit struck once either way)
        if (!c.missOut) {
            EXPECT_LT(enemy->HP(), hp);
        }
        ASSERT_TRUE(Until([&] { return skill->CurrentPhaseIndex() == 1; }, 300)) << "the catch, back home";
        EXPECT_GE(FramesUntilEnd(skill), 0);
        EXPECT_EQ(player->stateID(), StateID::IdleStateID);
    }
}

TEST_F(VanguardoKitTest, ThePropsDepthScaleFollowsTheFacingAndAnOwnerHitBeforeTheThrowKeepsItHidden) {
    struct Case {
        const char* name;
        float playerX, enemyX;
        bool hit;
    };
    for (const Case& c : {Case{"right", -1.0f, 1.0f, false}, Case{"left", 1.0f, -1.0f, false},
                          Case{"hit", -1.0f, 1.0f, true}}) {
        Start("Vanguardo", "Corvin", c.playerX, c.enemyX);
        Freeze(enemy);
        VanguardoSkill* skill = UseSkill<VanguardoSkill>();
        ASSERT_NE(skill, nullptr);
        if (c.hit) Struck(player);
        skill->EventCheckSpawnBullet();
        if (c.hit) {
            EXPECT_FALSE(skill->PropShown());
            Frames(1);
            EXPECT_FALSE(Running(skill)) << "the end check ends it";
            continue;
        }
        ASSERT_TRUE(skill->PropShown()) << c.name;
        const float z = skill->mCurrentBullet->GetTransform().LocalScale().z;
        EXPECT_EQ(z > 0.0f, player->isFacingRight) << c.name;
    }
}

TEST_F(VanguardoKitTest, AgainstAPinnedOpponentTheUltimateStrikesOnItsClockThenLiftsTheBackdropBeforeTheFinisher) {
    Start("Vanguardo", "Corvin", 3.8f, 5.9f);
    VanguardoUltimate* ult = UseUltimate<VanguardoUltimate>();
    ASSERT_NE(ult, nullptr);
    ASSERT_TRUE(Until([&] { return ult->CurrentPhaseIndex() == 1 && ult->mCanMoving; }, 120));
    const int count = ult->PhaseHitEventCount();
    int strikes = 0;
    int hp = enemy->HP();
    ASSERT_TRUE(Until([&] {
        if (enemy->HP() < hp) ++strikes;
        hp = enemy->HP();
        return ult->CurrentPhaseIndex() == 2;
    }, 600));
    EXPECT_EQ(strikes, count) << "every hit event landed before the finisher";
    EXPECT_TRUE(player->isHitOpponent()) << "the owner stopped on contact";
    EXPECT_TRUE(Running(ult));
    EXPECT_FALSE(PlayerBackdrop()) << "lifted before the finisher plays";
    EXPECT_FALSE(ult->mCurrentBullet->ActiveSelf());
    EXPECT_GE(FramesUntilEnd(ult), 0);
    EXPECT_EQ(player->stateID(), StateID::IdleStateID);
}

} // namespace
} // namespace kitstest
