// Ashvar's kit: the skill's box is only cast (disabled from the start) and strikes in place; the ultimate's
// row of props ends on the opponent (facing the same way after the dash: DashKitsTest); a Hard hit lifts the backdrop at once while the later hits go on; a hit event with
// no reaction clip stuns for 0 and neither restarts the victim's reaction clock.
#include "skills/kits/KitFightTestEnv.h"
#include "fight/states/CharacterHittedState.h"
#include "skills/kits/Ashvar/AshvarSkill.h"
#include "skills/kits/Ashvar/AshvarUltimate.h"

namespace kitstest {
namespace {

// Casts Ashvar's skill and ultimate in a running fight and steps frames until a strike, a prop or
// the end of the move can be seen. The ultimate's tests freeze the opponent, wait for the dash to
// finish and then edit the hit events of the second phase in the live object, before the first of
// them is used. From there they follow the object's own counters, mIndexHitted for hits and
// mIndexEffect for props, next to the fighters' HP and states.
class AshvarKitTest : public KitFightTest {};

TEST_F(AshvarKitTest, TheSkillStrikesInPlaceWithABoxThatIsOnlyCast) {
    Start("Ashvar", "Corvin", -0.7f, 0.7f);
    const int hp = enemy->HP();
    AshvarSkill* skill = UseSkill<AshvarSkill>();
    ASSERT_NE(skill, nullptr);
    EXPECT_FALSE(skill->boxCollider2D->Enabled());
    const float x = player->Trans().Position().x;
    // The first loss of HP marks the strike, the moment at which the prop has to be showing.
    ASSERT_TRUE(Until([&] { return enemy->HP() < hp; }, 120));
    EXPECT_TRUE(skill->mCurrentBullet->ActiveSelf());
    EXPECT_GE(FramesUntilEnd(skill), 0);
    // The fighters start 1.4 apart, so 0.3 allows a small shift but not a move that closes most of
    // the gap.
    EXPECT_NEAR(player->Trans().Position().x, x, 0.3f) << "no dash";
    EXPECT_FALSE(skill->mCurrentBullet->ActiveSelf());
    EXPECT_EQ(player->stateID(), StateID::IdleStateID);
}

TEST_F(AshvarKitTest, TheRowEndsOnTheOpponentAndAHardHitLiftsTheBackdropWhileLaterHitsGoOn) {
    Start("Ashvar", "Corvin", -0.6f, 0.6f);
    Freeze(enemy);
    AshvarUltimate* ult = UseUltimate<AshvarUltimate>();
    ASSERT_NE(ult, nullptr);
    ASSERT_TRUE(Until([&] { return ult->DashOver(); }, 60));
    // A reference, so the change to hits[0] reaches the running ultimate. Two events are the least
    // that work: one to be Hard and one to land after it.
    std::vector<HitEvent>& hits = ult->listAnimationInfo[1].arrayHitEvents;
    ASSERT_GE(hits.size(), 2u);
    hits[0].hitType = HitType::Hard;
    ASSERT_TRUE(Until([&] { return ult->mIndexHitted >= 1; }, 120));
    Frames(1);
    EXPECT_FALSE(PlayerBackdrop()) << "the Hard hit lifted it";
    EXPECT_TRUE(Running(ult));
    // Read again after the Hard hit, so that only a later hit can satisfy the wait below.
    const int hp = enemy->HP();
    ASSERT_TRUE(Until([&] { return enemy->HP() < hp; }, 120)) << "the next hit lands";
    EXPECT_FALSE(PlayerBackdrop());
    // The counter equals the size of the array once the whole row has been placed; before that the
    // last prop has no final position to compare.
    ASSERT_TRUE(Until([&] { return ult->mIndexEffect == static_cast<int>(ult->arrayProjectileData.size()); }, 120));
    engine::GameObject* last = ult->arrayProjectileData.back().propObject.Get();
    EXPECT_NEAR(last->GetTransform().Position().x, enemy->Trans().Position().x, 1e-3f);
    engine::GameObject* first = ult->arrayProjectileData.front().propObject.Get();
    // The player stands on the left, so the offset is added without a change of sign.
    EXPECT_NEAR(first->GetTransform().Position().x,
                player->Trans().Position().x + ult->arrayProjectileData.front().offset.x, 1e-3f);
    EXPECT_GE(FramesUntilEnd(ult), 0);
    EXPECT_FALSE(last->ActiveSelf());
}

TEST_F(AshvarKitTest, AHitWithoutAReactionClipStunsForNothingAndNoHitRestartsTheReactionClock) {
    Start("Ashvar", "Corvin", -0.6f, 0.6f);
    Freeze(enemy);
    AshvarUltimate* ult = UseUltimate<AshvarUltimate>();
    ASSERT_NE(ult, nullptr);
    ASSERT_TRUE(Until([&] { return ult->DashOver(); }, 60));
    // Taken by reference to clear the names in the ultimate itself. It has to happen before the
    // first strike, which is awaited below.
    for (HitEvent& h : ult->listAnimationInfo[1].arrayHitEvents) h.hitAnimNormal.nameAnim.clear();
    auto* reaction = dynamic_cast<CharacterHittedState*>(enemy->hittedState.get());
    ASSERT_NE(reaction, nullptr);
    ASSERT_TRUE(Until([&] { return enemy->stateID() == StateID::HittedStateID; }, 120));
    // The largest extra stun of any event bounds what one strike may add to the reaction.
    float plus = 0.0f;
    for (const HitEvent& h : ult->listAnimationInfo[1].arrayHitEvents) plus = std::max(plus, h.plusDurationStun);
    int strikes = 0;
    // Clock, stun and index are read before each frame and compared after it, so a restart shows
    // as a clock that runs backwards.
    while (Running(ult) && enemy->stateID() == StateID::HittedStateID) {
        const float clock = reaction->runDeltalTime;
        const float stun = reaction->_durationStun;
        const int index = ult->mIndexHitted;
        Frames(1);
        // Once the opponent has left the reaction, its clock and stun no longer describe this one.
        if (enemy->stateID() != StateID::HittedStateID) break;
        EXPECT_GE(reaction->runDeltalTime, clock) << "the reaction clock is never restarted";
        EXPECT_LE(reaction->_durationStun, stun + plus + 1e-4f) << "no clip length is added";
        strikes += ult->mIndexHitted > index;
    }
    // Without a strike inside the loop the checks above would have proved nothing about later
    // hits.
    EXPECT_GE(strikes, 1) << "later strikes landed on the reeling opponent";
}

} // namespace
} // namespace kitstest
