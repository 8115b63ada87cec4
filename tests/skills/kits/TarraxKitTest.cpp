// Tarrax's kit: a dash against a wall while both fighters face the same way ends either kit strikeless (the
// ultimate's backdrop closes); the lunge casting every physics step from within half a unit of the view edge
// (a narrow view; it still moves on) or on its target point until a hit lands or the hit events run out;
// prop 1 never shown for an owner hit before the grab, taken back from the opponent when the owner is hit
// after it, following the opponent's knock-backs; a second start of the removal timer within a phase
// removing the prop in the next frame; a prop 1 gone with a destroyed opponent skipped and logged at the end.
#include "skills/kits/KitFightTestEnv.h"
#include "engine/core/Log.h"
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

TEST_F(TarraxKitTest, ALungeThatMissesCastsTheNextHitEventEveryStepOnItsTargetUntilNoneIsLeft) {
    Start("Tarrax", "Corvin", -0.6f, 0.6f);
    TarraxUltimate* ult = UseUltimate<TarraxUltimate>();
    ASSERT_NE(ult, nullptr);
    ASSERT_TRUE(Until([&] { return ult->CurrentPhaseIndex() == 1; }, 60));
    Blind(ult);
    // The opponent is lifted out of the way: the lunge touches nothing.
    enemy->physicHandler->rigidBody->SetGravityScale(0.0f);
    enemy->Trans().SetPosition(glm::vec3(0.6f, 6.0f, 0.0f));
    ASSERT_TRUE(Until([&] { return ult->mCanMovingToHitted; }, 60));
    const glm::vec3 target = ult->mTargetOnOpponent;
    EXPECT_NEAR(target.x - player->Trans().Position().x, ult->targetPosX, 0.2f) << "fixed ahead at the move event";
    const int count = ult->PhaseHitEventCount();
    ASSERT_TRUE(Until([&] { return glm::length(player->Trans().Position() - target) < 1e-3f; }, 60));
    // On the point each physics step casts the next event, one per step, until they run out.
    // (a 60 Hz frame holds at most one 50 Hz physics step)
    EXPECT_LT(ult->mIndexHitted, count);
    for (int frame = 0; frame < 2 * count && ult->mIndexHitted < count; ++frame) {
        const int before = ult->mIndexHitted;
        Frames(1);
        EXPECT_LE(ult->mIndexHitted, before + 1);
    }
    EXPECT_EQ(ult->mIndexHitted, count);
    Frames(3);
    EXPECT_EQ(ult->mIndexHitted, count) << "nothing is read past the last event";
    EXPECT_TRUE(ult->mCanMovingToHitted) << "the lunge stays on";
    EXPECT_NEAR(player->Trans().Position().x, target.x, 0.05f);
}

TEST_F(TarraxKitTest, ALungeWithinHalfAUnitOfTheViewEdgeCastsInThatStepAndEachLaterOneWhileItMovesOn) {
    Start("Tarrax", "Corvin", 1.2f, 2.4f, NarrowView());
    const float line = BattleCamera::I()->GetRight() - 0.5f;
    TarraxUltimate* ult = UseUltimate<TarraxUltimate>();
    ASSERT_NE(ult, nullptr);
    ASSERT_TRUE(Until([&] { return ult->CurrentPhaseIndex() == 1; }, 60));
    Blind(ult);
    enemy->physicHandler->rigidBody->SetGravityScale(0.0f);
    enemy->Trans().SetPosition(glm::vec3(2.4f, 6.0f, 0.0f));
    ASSERT_TRUE(Until([&] { return ult->mCanMovingToHitted; }, 60));
    const glm::vec3 target = ult->mTargetOnOpponent;
    ASSERT_LT(player->Trans().Position().x, line);
    ASSERT_GT(target.x, line + 0.1f) << "the target point lies past the edge line";
    const int count = ult->PhaseHitEventCount();
    int castsBefore = 0, castsMoving = 0, stepsMoving = 0;
    for (int frame = 0; frame < 120 && player->Trans().Position().x < target.x - 1e-4f; ++frame) {
        const float x = player->Trans().Position().x;
        const int index = ult->mIndexHitted;
        Frames(1);
        const float now = player->Trans().Position().x;
        if (now == x) continue; // no physics step in this frame
        EXPECT_GT(now, x) << "the lunge moves on toward its point";
        if (now < line) {
            castsBefore += ult->mIndexHitted - index;
        } else if (now < target.x - 1e-4f) {
            ++stepsMoving;
            castsMoving += ult->mIndexHitted - index;
            EXPECT_EQ(ult->mIndexHitted, std::min(index + 1, count)) << "one new hit event in each step at x " << now;
        }
    }
    EXPECT_EQ(castsBefore, 0) << "nothing is cast short of the edge line";
    EXPECT_GE(stepsMoving, 2) << "some steps past the line before the point";
    EXPECT_EQ(castsMoving, std::min(stepsMoving, count));
    EXPECT_TRUE(ult->mCanMovingToHitted) << "a miss keeps the lunge on";
}

TEST_F(TarraxKitTest, TheGrabPropFollowsTheOpponentAndComesBackWhenTheOwnerIsHitAfterTheGrab) {
    struct Case {
        const char* name;
        bool hitBeforeGrab;
    };
    for (const Case& c : {Case{"before", true}, Case{"after", false}}) {
        Start("Tarrax", "Corvin", -0.6f, 0.6f);
        Freeze(enemy);
        TarraxUltimate* ult = UseUltimate<TarraxUltimate>();
        ASSERT_NE(ult, nullptr);
        ASSERT_TRUE(Until([&] { return ult->CurrentPhaseIndex() == 1; }, 60));
        engine::GameObject* mark = ult->Prop(1);
        ASSERT_NE(mark, nullptr);
        if (c.hitBeforeGrab) {
            Struck(player);
            ult->EventCheckSpawnBullet();
            EXPECT_FALSE(mark->ActiveSelf()) << c.name;
        } else {
            ASSERT_TRUE(Until([&] { return mark->ActiveSelf(); }, 60)) << c.name;
            EXPECT_EQ(mark->Parent(), enemy->GetGameObject());
            const glm::vec3 at = mark->GetTransform().Position();
            enemy->Trans().SetPosition(enemy->Trans().Position() + glm::vec3(1.0f, 0.0f, 0.0f)); // a knock-back
            EXPECT_NEAR(mark->GetTransform().Position().x, at.x + 1.0f, 1e-4f);
            Struck(player);
        }
        Frames(1);
        EXPECT_FALSE(Running(ult)) << c.name;
        EXPECT_FALSE(mark->ActiveSelf()) << c.name;
        EXPECT_EQ(mark->Parent(), ult->GetGameObject()) << c.name;
        EXPECT_FALSE(PlayerBackdrop()) << c.name;
    }
}

TEST_F(TarraxKitTest, ASecondTimerStartWithinAPhaseRemovesTheGrabPropInTheNextFrame) {
    Start("Tarrax", "Corvin", -0.6f, 0.6f);
    Freeze(enemy);
    TarraxUltimate* ult = UseUltimate<TarraxUltimate>();
    ASSERT_NE(ult, nullptr);
    ASSERT_TRUE(Until([&] { return ult->Prop(1)->ActiveSelf(); }, 90));
    ult->EventCheckDespawnObj();
    ASSERT_TRUE(Until([&] { return !ult->Prop(1)->ActiveSelf(); }, 120));
    EXPECT_GE(ult->runDeltalTimeDespawn, ult->durationDespawnEffect);
    EXPECT_EQ(ult->CurrentPhaseIndex(), 1);
    ult->EventCheckSpawnBullet();
    ASSERT_TRUE(ult->Prop(1)->ActiveSelf());
    ult->EventCheckDespawnObj(); // the timer kept its count: it is due at once
    Frames(1);
    EXPECT_FALSE(ult->Prop(1)->ActiveSelf());
    EXPECT_EQ(ult->Prop(1)->Parent(), ult->GetGameObject());
}

TEST_F(TarraxKitTest, AGrabPropGoneWithADestroyedOpponentIsSkippedAndLoggedNeverUsed) {
    Start("Tarrax", "Corvin", -0.6f, 0.6f);
    Freeze(enemy);
    TarraxUltimate* ult = UseUltimate<TarraxUltimate>();
    ASSERT_NE(ult, nullptr);
    ASSERT_TRUE(Until([&] { return ult->Prop(1) && ult->Prop(1)->ActiveSelf(); }, 90));
    engine::LogCapture log;
    engine->Destroy(enemy->GetGameObject()); // the grab prop is its child now
    enemy = nullptr;
    Frames(1);
    EXPECT_EQ(ult->Prop(1), nullptr);
    EXPECT_GE(FramesUntilEnd(ult), 0) << "the kit runs to its end";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("prop 1 went with its opponent"));
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_FALSE(ult->Prop(0)->ActiveSelf());
}

} // namespace
} // namespace kitstest
