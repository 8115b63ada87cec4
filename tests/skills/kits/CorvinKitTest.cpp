// Corvin's kit: the hand throw (no prop for an owner already hit; the skill's end at the view edge, Gubbin's
// too; the ultimate's freeze and its end 0.5 s later), the ultimate's length against a big boss, its stun
// kept for the object's life, an owner hit during the chain, and the Hard event of the chain closing the
// backdrop.
#include "skills/kits/KitFightTestEnv.h"
#include "support/CaseNames.h"
#include "fight/BattleCamera.h"
#include "skills/kits/Corvin/CorvinSkill.h"
#include "skills/kits/Corvin/CorvinUltimate.h"

namespace kitstest {
namespace {

// Follows Corvin's thrown prop from the hand to a strike or to the view edge, and the ultimate
// through the chain of hits after it. The tests watch the prop's parent and active flag,
// mCanHitted while the throw can still strike, mIndexHitted along the chain and
// mDurationHittedOpponent for how long the ultimate holds on after its strike. Blind makes a throw
// miss; other tests hit a fighter or change the live hit events to force a case. Moves come from a
// pool, so a value left in an object can reach its next use.
class CorvinKitTest : public KitFightTest {};

TEST_F(CorvinKitTest, TheSpawnEventOfAnOwnerHitOrParkedTakesNoProp) {
    struct Case {
        const char* name;
        bool parked;
    };
    // Start runs again for each case, so the parked case does not inherit the hit of the first.
    for (const Case& c : {Case{"hit", false}, Case{"parked", true}}) {
        Start("Corvin", "Talvok", -3.0f, 3.0f);
        CorvinSkill* skill = UseSkill<CorvinSkill>();
        ASSERT_NE(skill, nullptr);
        if (c.parked) player->ChangeState(player->nullState.get(), true);
        else Struck(player);
        // The event is called by hand, before a frame passes, because the next frame's end check
        // would already have stopped the skill.
        skill->EventCheckSpawnBullet();
        EXPECT_FALSE(skill->mCurrentBullet->ActiveSelf()) << c.name;
        // A prop that was never thrown is still a child of the skill's object; a thrown one has no
        // parent.
        EXPECT_EQ(skill->mCurrentBullet->Parent(), skill->GetGameObject()) << c.name;
        Frames(1);
        EXPECT_FALSE(Running(skill)) << "the end check ends it: " << c.name;
    }
}

// Gubbin's skill (either colour) is this throw on its own templates.
struct ThrowCase {
    // Passed to Start as the fighter, so a new case needs only a name whose skill is a
    // CorvinSkill.
    const char* name;
};
using kftest::operator<<;
class ThrowMissTest : public KitFightTest, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(ThrowMissTest, AThrowThatMissesEndsTheSkillAtTheViewEdgeWithoutMargin) {
    Start(GetParam().name, "Talvok", -1.0f, 1.0f);
    CorvinSkill* skill = UseSkill<CorvinSkill>();
    ASSERT_NE(skill, nullptr);
    Blind(skill);
    ASSERT_TRUE(Until([&] { return skill->PropInFlight(); }, 120));
    EXPECT_EQ(skill->mCurrentBullet->Parent(), nullptr) << "thrown props leave the hand for the scene";
    float lastX = 0.0f;
    // The condition also records the prop's place on each frame it is shown. After the end the
    // prop is back under the skill, and its position no longer tells where it left the view.
    ASSERT_TRUE(Until([&] {
        if (skill->mCurrentBullet->ActiveSelf()) lastX = skill->mCurrentBullet->GetTransform().Position().x;
        return !Running(skill);
    }, 600));
    const float edge = BattleCamera::I()->GetRight();
    // The distance flown in 0.02 s, used as the unit of tolerance below.
    const float step = skill->projectileData.moveSpeed * 0.02f;
    EXPECT_LE(lastX, edge + 1e-4f) << "still in view on its last shown frame";
    // With the check above this puts the last shown place within three steps inside the edge: at a
    // speed of 10 a step is 0.2, so lastX must lie less than 0.6 short of it.
    EXPECT_GT(lastX + 3.0f * step, edge) << "it ended as it crossed the edge";
    EXPECT_FALSE(skill->mCurrentBullet->ActiveSelf());
    EXPECT_EQ(skill->mCurrentBullet->Parent(), skill->GetGameObject());
    EXPECT_NE(player->stateID(), StateID::NormalSkillStateID);
}

INSTANTIATE_TEST_SUITE_P(Kits, ThrowMissTest,
                         ::testing::Values(ThrowCase{"Corvin"}, ThrowCase{"GubbinPurple"}, ThrowCase{"GubbinYellow"}),
                         kftest::CaseName());

TEST_F(CorvinKitTest, TheSkillStrikesOnceAndTheFighterIsFreeWhenTheThrowPhaseEnds) {
    Start("Corvin", "Talvok", -1.0f, 1.0f);
    const int hp = enemy->HP();
    CorvinSkill* skill = UseSkill<CorvinSkill>();
    ASSERT_NE(skill, nullptr);
    ASSERT_TRUE(Until([&] { return enemy->stateID() == StateID::HittedStateID; }, 300));
    EXPECT_LT(enemy->HP(), hp);
    // The strike clears the flag, which is what keeps one throw from striking twice.
    EXPECT_FALSE(skill->mCanHitted);
    EXPECT_FALSE(skill->mCurrentBullet->ActiveSelf()) << "put away at the strike";
    ASSERT_TRUE(Until([&] { return !Running(skill); }, 300));
    EXPECT_NE(player->stateID(), StateID::NormalSkillStateID);
}

TEST_F(CorvinKitTest, TheUltimatePropPastTheEdgeFreezesAndTheUltimateEndsHalfASecondLater) {
    Start("Corvin", "Talvok", -1.0f, 1.0f);
    CorvinUltimate* ult = UseUltimate<CorvinUltimate>();
    ASSERT_NE(ult, nullptr);
    Blind(ult);
    ASSERT_TRUE(Until([&] { return ult->PropInFlight(); }, 120));
    // For a blinded throw the flag drops when the prop crosses the edge, so this is the moment of
    // the freeze.
    ASSERT_TRUE(Until([&] { return !ult->mCanHitted; }, 600));
    const float frozenX = ult->mCurrentBullet->GetTransform().Position().x;
    // Unlike the skill's prop, which is last shown inside the view, this one stops beyond the
    // edge.
    EXPECT_GT(frozenX, BattleCamera::I()->GetRight());
    const double frozenAt = engine::Time::GetTime();
    Frames(5);
    // Exact equality is intended: a prop that still crept along would fail.
    EXPECT_EQ(ult->mCurrentBullet->GetTransform().Position().x, frozenX) << "the prop stops at once";
    ASSERT_TRUE(Until([&] { return !Running(ult); }, 120));
    EXPECT_NEAR(engine::Time::GetTime() - frozenAt, CorvinUltimate::ViewExitDelay, 1.0 / 30.0);
    EXPECT_FALSE(PlayerBackdrop());
}

TEST_F(CorvinKitTest, AgainstABigBossTheUltimateLastsFourAndAHalfSecondsAfterItsStrike) {
    BossFight(0, -2.0f, 1.0f, "Corvin");
    Release();
    Frames(2);
    Freeze(enemy); // the boss stands and takes the blows
    // Fills the bar so that the ultimate can be paid for.
    player->SetMP(player->maxMP);
    CorvinUltimate* ult = UseUltimate<CorvinUltimate>();
    ASSERT_NE(ult, nullptr);
    // The duration is set at the strike, so its first positive value dates the strike.
    ASSERT_TRUE(Until([&] { return ult->mDurationHittedOpponent > 0.0f; }, 300));
    const double struckAt = engine::Time::GetTime();
    // Against a big boss the fixed constant is used; against a normal opponent it is the length of
    // the reaction clip, as the next test shows.
    EXPECT_FLOAT_EQ(ult->mDurationHittedOpponent, CorvinUltimate::BigBossDuration);
    ASSERT_TRUE(Until([&] { return !Running(ult); }, 600));
    EXPECT_NEAR(engine::Time::GetTime() - struckAt, CorvinUltimate::BigBossDuration, 1.0 / 30.0);
}

TEST_F(CorvinKitTest, TheStunIsComputedOnceForTheObjectsLife) {
    Start("Corvin", "Talvok", -1.0f, 1.0f);
    CorvinUltimate* ult = UseUltimate<CorvinUltimate>();
    ASSERT_NE(ult, nullptr);
    ASSERT_TRUE(Until([&] { return ult->mDurationHittedOpponent > 0.0f; }, 300));
    const std::string clip = ult->listAnimationInfo[0].arrayHitEvents[0].hitAnimNormal.nameAnim;
    EXPECT_FLOAT_EQ(ult->mDurationHittedOpponent, enemy->ClipLength(clip));
    // All three conditions matter: the object must have ended to be reused, the player must be
    // free to cast, and an opponent still reeling would satisfy the next wait for a strike too
    // early.
    ASSERT_TRUE(Until([&] { return !Running(ult) && player->stateID() == StateID::IdleStateID &&
                                   enemy->stateID() == StateID::IdleStateID; }, 900));
    // Same pooled object, second use: a stun set by hand stays (it is never computed again).
    ult->mDurationHittedOpponent = 1.0f;
    player->SetMP(player->maxMP);
    CorvinUltimate* again = UseUltimate<CorvinUltimate>();
    // If the pool handed out another object, the value set by hand would not be in it and the rest
    // would test nothing.
    ASSERT_EQ(again, ult);
    // The strike is read from the opponent's state this time, since the duration is already
    // positive before it.
    ASSERT_TRUE(Until([&] { return enemy->stateID() == StateID::HittedStateID; }, 300));
    const double struckAt = engine::Time::GetTime();
    ASSERT_TRUE(Until([&] { return !Running(ult); }, 600));
    EXPECT_FLOAT_EQ(ult->mDurationHittedOpponent, 1.0f);
    // The ultimate really lasts the kept 1 s, so the old value is used and not just left in the
    // field.
    EXPECT_NEAR(engine::Time::GetTime() - struckAt, 1.0, 0.1);
}

TEST_F(CorvinKitTest, AnOwnerHitDuringTheChainEndsTheUltimateAndFreesTheOpponent) {
    Start("Corvin", "Talvok", -1.0f, 1.0f);
    CorvinUltimate* ult = UseUltimate<CorvinUltimate>();
    ASSERT_NE(ult, nullptr);
    ASSERT_TRUE(Until([&] { return ult->mIndexHitted >= 2; }, 600)) << "the chain has begun";
    // Makes sure the opponent is held in its reaction, otherwise finding it idle below would prove
    // nothing.
    ASSERT_EQ(enemy->stateID(), StateID::HittedStateID);
    Struck(player);
    Frames(1);
    EXPECT_FALSE(Running(ult));
    EXPECT_FALSE(PlayerBackdrop());
    EXPECT_EQ(enemy->stateID(), StateID::IdleStateID) << "released from its reaction at once";
    EXPECT_FALSE(ult->mCurrentBullet->ActiveSelf());
    EXPECT_EQ(ult->mCurrentBullet->Parent(), ult->GetGameObject());
}

// Which event of the chain is Hard: the last closes the backdrop as it lands; an earlier one once the rest
// of the chain has landed (its routine waits for the nested ones).
TEST_F(CorvinKitTest, AHardEventOfTheChainClosesTheBackdropWhenItsChainIsDone) {
    // Index 3 is the last of the four events, index 1 has two more after it.
    for (int hard : {3, 1}) {
        Start("Corvin", "Talvok", -1.0f, 1.0f);
        CorvinUltimate* ult = UseUltimate<CorvinUltimate>();
        ASSERT_NE(ult, nullptr);
        std::vector<HitEvent>& events = ult->listAnimationInfo[0].arrayHitEvents;
        ASSERT_EQ(events.size(), 4u);
        // Writes every event, so exactly one is Hard whatever the template says.
        for (size_t i = 0; i < events.size(); ++i) events[i].hitType = static_cast<int>(i) == hard ? HitType::Hard : HitType::Normal;
        // Two events have landed. With index 1 as the Hard one it is already among them, yet the
        // backdrop must still be up because events 2 and 3 are to come.
        ASSERT_TRUE(Until([&] { return ult->mIndexHitted == 2; }, 600)) << hard;
        EXPECT_TRUE(PlayerBackdrop()) << hard;
        ASSERT_TRUE(Until([&] { return ult->mIndexHitted == 4; }, 600)) << hard;
        // One frame for the chain's routine to finish after the last event.
        Frames(1);
        EXPECT_FALSE(PlayerBackdrop()) << "closed once the last event landed: " << hard;
        // Lets the ultimate run out before the next round starts a new fight.
        ASSERT_TRUE(Until([&] { return !Running(ult); }, 600));
    }
}

} // namespace
} // namespace kitstest
