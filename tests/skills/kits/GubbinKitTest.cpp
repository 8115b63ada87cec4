// Gubbin's kits, both colours: the thrown prop that strikes before the release ends the kit with the release,
// one that strikes after it ends the kit at once, a miss flies to the view edge; an owner hit after the
// release (prop still flying) or before the hand event loses the prop. The ultimate's last hit moves the
// opponent's body to "NONE_OPPONENT" and its end puts it back by the opponent's side; an owner hit before the
// run event never runs.
#include "skills/kits/KitFightTestEnv.h"
#include "data/record/GlobalInfo.h"
#include "engine/core/Layers.h"
#include "skills/kits/Gubbin/GubbinPurpleSkill.h"
#include "skills/kits/Gubbin/GubbinPurpleUltimate.h"
#include "skills/kits/Gubbin/GubbinYellowSkill.h"
#include "skills/kits/Gubbin/GubbinYellowUltimate.h"

namespace kitstest {
namespace {

// Follows Gubbin's thrown prop and running ultimate through fights, using the common base types so
// that one test body serves either colour. The skill tests vary when the prop strikes relative to
// the fighter leaving the skill state, which decides when the kit itself ends. The ultimate tests
// watch the victim's body layer and the run flag. Animation events are called by hand where a hit
// must come before them.
class GubbinKitTest : public KitFightTest {
protected:
    static int Layer(const std::string& name) { return engine::Layers::NameToLayer(name); }
};

TEST_F(GubbinKitTest, AStrikeBeforeTheReleaseEndsTheKitWithTheRelease) {
    // The short distance lets the prop arrive while the owner is still in the skill state.
    Start("GubbinYellow", "Corvin", -1.0f, 0.1f);
    Freeze(enemy);
    GubbinSkill* skill = UseSkill<GubbinSkill>();
    ASSERT_NE(skill, nullptr);
    const int hp = enemy->HP();
    ASSERT_TRUE(Until([&] { return enemy->HP() < hp; }, 300));
    EXPECT_EQ(player->stateID(), StateID::NormalSkillStateID) << "struck before the release";
    EXPECT_FALSE(skill->mCurrentBullet->ActiveSelf());
    // The strike hides the prop but the kit stays active, since the owner's state still depends on
    // it until the release.
    EXPECT_TRUE(Running(skill));
    ASSERT_TRUE(Until([&] { return player->stateID() != StateID::NormalSkillStateID; }, 300));
    EXPECT_FALSE(Running(skill)) << "it ends with the release";
    EXPECT_EQ(skill->mCurrentBullet->Parent(), skill->GetGameObject());
}

TEST_F(GubbinKitTest, AStrikeAfterTheReleaseEndsTheKitAtOnce) {
    Start("GubbinYellow", "Corvin", -1.0f, 3.0f);
    Freeze(enemy);
    GubbinSkill* skill = UseSkill<GubbinSkill>();
    ASSERT_NE(skill, nullptr);
    // Must be set before the throw; at the template's speed the prop might arrive too early for
    // this case.
    skill->projectileData.moveSpeed = 3.0f; // the throw lands after the release
    const int hp = enemy->HP();
    ASSERT_TRUE(Until([&] { return player->stateID() != StateID::NormalSkillStateID; }, 300));
    // Confirms the premise that nothing was struck before the release.
    EXPECT_EQ(enemy->HP(), hp);
    ASSERT_TRUE(Running(skill)) << "released, the prop flies on";
    // Waiting on either outcome means a kit that ends on a miss fails at the HP check below
    // instead of running out the wait.
    ASSERT_TRUE(Until([&] { return enemy->HP() < hp || !Running(skill); }, 300));
    EXPECT_LT(enemy->HP(), hp);
    EXPECT_FALSE(Running(skill)) << "ends at once";
    EXPECT_FALSE(skill->mCurrentBullet->ActiveSelf());
}

TEST_F(GubbinKitTest, AnOwnerHitAfterTheReleaseOrBeforeTheHandEventLosesTheProp) {
    struct Case {
        const char* name;
        bool afterRelease;
    };
    for (const Case& c : {Case{"after", true}, Case{"before", false}}) {
        Start("GubbinPurple", "Corvin", -1.0f, 1.0f, WideArena());
        GubbinSkill* skill = UseSkill<GubbinSkill>();
        ASSERT_NE(skill, nullptr);
        // The opponent stands in the prop's path; without this a strike could end the kit before
        // the owner hit is tried.
        Blind(skill);
        if (c.afterRelease) {
            ASSERT_TRUE(Until([&] { return player->stateID() != StateID::NormalSkillStateID; }, 300));
            ASSERT_TRUE(skill->PropInFlight()) << c.name;
        } else {
            // The event is called with no frame in between, so the kit has not yet ended itself.
            // The event alone has to notice the hit and keep the prop hidden.
            Struck(player);
            skill->EventCheckSpawnBullet();
            EXPECT_FALSE(skill->mCurrentBullet->ActiveSelf()) << c.name;
        }
        Struck(player);
        // The kit reacts to the owner's hit on its next frame, not inside the hit call.
        Frames(1);
        EXPECT_FALSE(Running(skill)) << c.name;
        EXPECT_FALSE(skill->mCurrentBullet->ActiveSelf()) << c.name;
    }
}

TEST_F(GubbinKitTest, TheLastHitMovesTheBodyOutOfTheLayersAndTheEndPutsItBackBySide) {
    struct Case {
        const char* name;
        bool playerOwns;
    };
    for (const Case& c : {Case{"player's", true}, Case{"computer's", false}}) {
        // Both fighters are Gubbins, so either side can own the ultimate and the same cast to the
        // base type works.
        Start("GubbinYellow", "GubbinPurple", -0.6f, 0.6f);
        BaseCharacter* owner = c.playerOwns ? player : enemy;
        BaseCharacter* victim = c.playerOwns ? enemy : player;
        owner->SetMP(owner->maxMP);
        Freeze(victim);
        owner->ChangeState(owner->ultimateState.get(), false);
        auto* ult = dynamic_cast<GubbinUltimate*>(owner->ultimateState->_ultimateData.Get());
        ASSERT_NE(ult, nullptr) << c.name;
        // The home layer belongs to the victim's side, not the owner's: with the player as owner
        // it is the NPC layer.
        const int home = Layer(c.playerOwns ? GlobalInfo::nameTagOrLayerNPC : GlobalInfo::nameTagOrLayerPlayer);
        EXPECT_EQ(victim->bodyTrans->Layer(), home) << c.name;
        // Also stops if the kit ends without moving the body, and the next check then reports the
        // missing change.
        ASSERT_TRUE(Until([&] { return victim->bodyTrans->Layer() != home || !Running(ult); }, 300)) << c.name;
        EXPECT_EQ(victim->bodyTrans->Layer(), Layer(GlobalInfo::nameTagOrLayerNoneOpponent)) << c.name;
        // Ties the layer change to the last hit: every hit event of the phase has been used when
        // it is first seen.
        EXPECT_EQ(ult->mIndexHitted, ult->PhaseHitEventCount());
        ASSERT_GE(FramesUntilEnd(ult), 0);
        EXPECT_EQ(victim->bodyTrans->Layer(), home) << c.name;
    }
}

TEST_F(GubbinKitTest, AnUltimateWhoseOwnerIsHitBeforeTheRunEventNeverRuns) {
    Start("GubbinPurple", "Corvin", -2.0f, 2.0f);
    GubbinUltimate* ult = UseUltimate<GubbinUltimate>();
    ASSERT_NE(ult, nullptr);
    EXPECT_FALSE(ult->mCanMoving);
    // The hit comes before both events and no frame is run, so each event meets a kit that is
    // still active with a struck owner. Neither the trail nor the run may start.
    Struck(player);
    ult->EventCheckSpawnEffect();
    ult->EventCheckMoveBullet();
    EXPECT_FALSE(ult->mCanMoving);
    EXPECT_FALSE(ult->galeSkillData.Shown());
    Frames(1);
    EXPECT_FALSE(Running(ult));
    EXPECT_FALSE(PlayerBackdrop());
}

} // namespace
} // namespace kitstest
