// Plushor's skill: a dash that reaches the view edge (a narrow view, the opponent beyond it) ends the skill
// without a strike; hits still due on the clock when the strike phase ends are lost; the frame in which the
// clock runs out of hit events runs nothing more (the event timeline and the phase clock resume the next
// frame); the burst is set off at the spawn event. The ultimate's carry against a wall-pinned opponent and
// its wall finisher are in DashKitsTest and VanguardoKitTest's pinned case (the same carry).
#include "skills/kits/KitFightTestEnv.h"
#include "fight/BattleCamera.h"
#include "skills/BaseEffect.h"
#include "skills/kits/Plushor/PlushorSkill.h"
#include "skills/kits/Plushor/PlushorUltimate.h"

namespace kitstest {
namespace {

class PlushorKitTest : public KitFightTest {};

TEST_F(PlushorKitTest, ADashThatReachesTheViewEdgeEndsTheSkillWithoutAStrike) {
    Start("Plushor", "Corvin", -1.0f, 4.5f, NarrowView());
    const float edge = BattleCamera::I()->GetRight();
    ASSERT_LT(edge - BaseKitSkill::kViewEdgeMargin, enemy->Trans().Position().x - 1.5f) << "the opponent stands past the edge";
    Freeze(enemy);
    const int hp = enemy->HP();
    PlushorSkill* skill = UseSkill<PlushorSkill>();
    ASSERT_NE(skill, nullptr);
    float lastX = player->Trans().Position().x;
    ASSERT_TRUE(Until([&] {
        lastX = player->Trans().Position().x;
        return !Running(skill);
    }, 300));
    EXPECT_EQ(skill->CurrentPhaseIndex(), 0) << "no strike phase";
    EXPECT_FALSE(skill->mCanHitted) << "no clock armed";
    EXPECT_NEAR(lastX, edge - BaseKitSkill::kViewEdgeMargin, 0.2f) << "stopped half a unit inside the edge";
    EXPECT_EQ(enemy->HP(), hp);
    EXPECT_EQ(player->bodyCollider->size, player->originalSizeBodyCollider);
    Frames(1);
    EXPECT_EQ(player->stateID(), StateID::IdleStateID);
}

TEST_F(PlushorKitTest, HitsStillDueWhenTheStrikePhaseEndsAreLost) {
    Start("Plushor", "Corvin", -0.8f, 0.8f);
    PlushorSkill* skill = UseSkill<PlushorSkill>();
    ASSERT_NE(skill, nullptr);
    ASSERT_GE(skill->listAnimationInfo.size(), 2u);
    std::vector<HitEvent>& hits = skill->listAnimationInfo[1].arrayHitEvents;
    ASSERT_GE(hits.size(), 2u);
    hits[1].durationCheckHitted = 30.0f; // the next cast would come long after the phase
    ASSERT_TRUE(Until([&] { return skill->mCanHitted; }, 120));
    const int frames = FramesUntilEnd(skill);
    EXPECT_GE(frames, 0);
    EXPECT_EQ(skill->mIndexHitted, 2) << "the third hit event was never cast";
    EXPECT_EQ(player->stateID(), StateID::IdleStateID);
    EXPECT_EQ(player->bodyCollider->size, player->originalSizeBodyCollider);
}

TEST_F(PlushorKitTest, TheFrameTheClockRunsOutRunsNothingMore) {
    Start("Plushor", "Corvin", -0.8f, 0.8f);
    PlushorSkill* skill = UseSkill<PlushorSkill>();
    ASSERT_NE(skill, nullptr);
    ASSERT_TRUE(Until([&] { return skill->mCanHitted; }, 120));
    int effects = 0;
    for (BaseEffect* e : engine::Engine::Current()->FindObjectsOfType<BaseEffect>())
        effects += e->GetGameObject()->ActiveInHierarchy() && e->GetGameObject()->Name().find("Burst") != std::string::npos;
    EXPECT_GE(effects, 1) << "the burst was set off";
    const int count = skill->PhaseHitEventCount();
    ASSERT_TRUE(Until([&] { return skill->mIndexHitted == count; }, 120));
    // The frame whose due time finds no hit event left stops after the clock.
    float phaseClock = skill->_runDeltaTime;
    for (int i = 0; i < 120 && skill->mCanHitted; ++i) {
        phaseClock = skill->_runDeltaTime;
        Frames(1);
    }
    ASSERT_FALSE(skill->mCanHitted);
    EXPECT_FLOAT_EQ(skill->_runDeltaTime, phaseClock);
    Frames(1);
    EXPECT_GT(skill->_runDeltaTime, phaseClock) << "it goes on from the next frame";
}

} // namespace
} // namespace kitstest
