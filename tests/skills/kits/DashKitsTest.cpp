// The dashes of these kits, as tables over the heroes: a wall while both fighters face the same way ends a
// wall-stop dash strikeless (Tarrax, Zorvex) and sends a carry to its finisher (Vanguardo, Plushor); a run
// that touches nothing ends half a unit inside the view edge without a strike, its trail and props put away
// and its body capsule restored (Ashvar, Growlo, Gubbin and Gale); an owner hit ends any of
// them in the next frame, closes an ultimate's backdrop and sends an opponent left reeling to idle where the
// kit says so; after the dash of Ashvar's and Growlo's ultimates, facing the same way ends them; the "run"
// sound of the run is left playing by Gale's kits, at the contact and after the end, and stopped at the
// contact by Ashvar's ultimate.
#include "skills/kits/KitFightTestEnv.h"
#include "framework/audio/AudioHandle.h"
#include "support/CaseNames.h"
#include "fight/BattleCamera.h"
#include "skills/kits/common/BaseKitSkill.h"
#include "skills/kits/common/CarryUltimate.h"
#include "skills/kits/common/ContactDashStriker.h"
#include "skills/kits/common/TrailStriker.h"

namespace kitstest {
namespace {

struct KitCase {
    const char* name;
    const char* hero;
    bool ultimate;
    bool releasesOpponent = false;
    bool keepsRunSound = false;
};
using kftest::operator<<;

class DashKitsTest : public KitFightTest, public ::testing::WithParamInterface<KitCase> {
protected:
    BaseKitSkill* Use() { return GetParam().ultimate ? UseUltimate<BaseKitSkill>() : UseSkill<BaseKitSkill>(); }
};

class WallStopTest : public DashKitsTest {};
class CarryWallTest : public DashKitsTest {};
class RunToEdgeTest : public DashKitsTest {};
class OwnerHitTest : public DashKitsTest {};
class SameFacingTest : public DashKitsTest {};
class RunSoundTest : public DashKitsTest {};

TEST_P(WallStopTest, AWallWhileBothFaceTheSameWayEndsTheDashStrikelessAndTheBackdropCloses) {
    Start(GetParam().hero, "Corvin", -5.9f, 4.0f);
    ASSERT_TRUE(Until([&] { return player->isHitWall(); }, 30));
    const int hp = enemy->HP();
    BaseKitSkill* kit = Use();
    ASSERT_NE(kit, nullptr);
    Freeze(enemy);
    enemy->isFacingRight = player->isFacingRight; // the opponent has turned its back
    Frames(2);
    EXPECT_FALSE(Running(kit));
    EXPECT_EQ(kit->CurrentPhaseIndex(), 0) << "no strike phase";
    EXPECT_EQ(enemy->HP(), hp);
    EXPECT_FALSE(kit->mCurrentBullet && kit->mCurrentBullet->ActiveSelf()) << "no prop";
    EXPECT_EQ(player->stateID(), StateID::IdleStateID);
    EXPECT_FALSE(PlayerBackdrop());
}

INSTANTIATE_TEST_SUITE_P(Kits, WallStopTest,
                         ::testing::Values(KitCase{"TarraxSkill", "Tarrax", false}, KitCase{"TarraxUltimate", "Tarrax", true},
                                           KitCase{"ZorvexSkill", "Zorvex", false},
                                           KitCase{"ZorvexUltimate", "Zorvex", true}),
                         kftest::CaseName());

TEST_P(CarryWallTest, ACarryThatMeetsAWallWhileBothFaceTheSameWayGoesStraightToItsFinisher) {
    Start(GetParam().hero, "Corvin", -5.9f, 4.0f);
    ASSERT_TRUE(Until([&] { return player->isHitWall(); }, 30));
    const int hp = enemy->HP();
    auto* carry = UseUltimate<CarryUltimate>();
    ASSERT_NE(carry, nullptr);
    Freeze(enemy);
    enemy->isFacingRight = player->isFacingRight;
    ASSERT_TRUE(Until([&] { return carry->CurrentPhaseIndex() == 2 || !Running(carry); }, 240));
    EXPECT_EQ(carry->CurrentPhaseIndex(), 2);
    EXPECT_EQ(enemy->HP(), hp);
    EXPECT_FALSE(carry->mCurrentBullet->ActiveSelf());
    EXPECT_FALSE(carry->mCanMoving);
    for (const EffectUltimateData& e : carry->arrayEffectUltimate) EXPECT_FALSE(e.propObject->ActiveSelf());
    EXPECT_GE(FramesUntilEnd(carry), 0);
    EXPECT_FALSE(PlayerBackdrop());
}

INSTANTIATE_TEST_SUITE_P(Kits, CarryWallTest,
                         ::testing::Values(KitCase{"Vanguardo", "Vanguardo", true}, KitCase{"Plushor", "Plushor", true}),
                         kftest::CaseName());

TEST_P(RunToEdgeTest, ARunThatTouchesNothingEndsHalfAUnitInsideTheViewEdgeWithNothingLeftShown) {
    Start(GetParam().hero, "Corvin", -1.0f, 1.0f, WideArena());
    BaseKitSkill* kit = Use();
    ASSERT_NE(kit, nullptr);
    if (GetParam().hero == std::string("GubbinPurple")) kit->mCanMoving = true; // past its run event
    // The opponent is lifted out of the way: the run never touches it.
    enemy->physicHandler->rigidBody->SetGravityScale(0.0f);
    enemy->Trans().SetPosition(glm::vec3(1.0f, 6.0f, 0.0f));
    float lastX = 0.0f;
    ASSERT_TRUE(Until([&] {
        lastX = player->Trans().Position().x;
        return !Running(kit);
    }, 600));
    EXPECT_EQ(kit->CurrentPhaseIndex(), 0) << "no strike phase";
    EXPECT_GE(lastX, BattleCamera::I()->GetRight() - BaseKitSkill::kViewEdgeMargin - 0.3f);
    EXPECT_EQ(player->bodyCollider->size, player->originalSizeBodyCollider);
    EXPECT_FALSE(kit->mCurrentBullet && kit->mCurrentBullet->ActiveSelf());
    if (auto* trail = dynamic_cast<TrailStriker*>(kit)) {
        EXPECT_FALSE(trail->galeSkillData.Shown());
        EXPECT_EQ(trail->galeSkillData.propObject->Parent(), kit->GetGameObject());
    }
    Frames(1);
    EXPECT_EQ(player->stateID(), StateID::IdleStateID);
    EXPECT_FALSE(PlayerBackdrop());
}

INSTANTIATE_TEST_SUITE_P(Kits, RunToEdgeTest,
                         ::testing::Values(KitCase{"AshvarUltimate", "Ashvar", true},
                                           KitCase{"GrowloUltimate", "Growlo", true},
                                           KitCase{"GubbinPurpleUltimate", "GubbinPurple", true},
                                           KitCase{"GaleSkill", "Gale", false}, KitCase{"GaleUltimate", "Gale", true}),
                         kftest::CaseName());

TEST_P(OwnerHitTest, AnOwnerHitDuringTheStrikesEndsTheUltimateAndClosesTheBackdrop) {
    Start(GetParam().hero, "Corvin", -0.6f, 0.6f);
    BaseKitSkill* kit = UseUltimate<BaseKitSkill>();
    ASSERT_NE(kit, nullptr);
    ASSERT_TRUE(Until([&] { return enemy->stateID() == StateID::HittedStateID; }, 240));
    EXPECT_TRUE(PlayerBackdrop());
    Struck(player);
    Frames(1);
    EXPECT_FALSE(Running(kit));
    EXPECT_FALSE(PlayerBackdrop());
    EXPECT_EQ(player->bodyCollider->size, player->originalSizeBodyCollider);
    if (GetParam().releasesOpponent) {
        EXPECT_EQ(enemy->stateID(), StateID::IdleStateID);
    }
}

INSTANTIATE_TEST_SUITE_P(Kits, OwnerHitTest,
                         ::testing::Values(KitCase{"Tarrax", "Tarrax", true}, KitCase{"Zorvex", "Zorvex", true},
                                           KitCase{"Ashvar", "Ashvar", true, true}, KitCase{"Growlo", "Growlo", true, true},
                                           KitCase{"GubbinYellow", "GubbinYellow", true, true},
                                           KitCase{"Gale", "Gale", true, true}, KitCase{"Kairon", "Kairon", true},
                                           KitCase{"Vanguardo", "Vanguardo", true}, KitCase{"Plushor", "Plushor", true}),
                         kftest::CaseName());

TEST_P(SameFacingTest, FacingTheSameWayAfterTheDashEndsTheUltimateAtTheNextPhysicsStep) {
    Start(GetParam().hero, "Corvin", -0.6f, 0.6f);
    auto* ult = UseUltimate<ContactDashStriker>();
    ASSERT_NE(ult, nullptr);
    ASSERT_TRUE(Until([&] { return ult->DashOver(); }, 60));
    Frames(1);
    ASSERT_TRUE(Running(ult));
    Freeze(enemy);
    enemy->isFacingRight = player->isFacingRight;
    Frames(2);
    EXPECT_FALSE(Running(ult));
    EXPECT_EQ(player->bodyCollider->size, player->originalSizeBodyCollider);
    EXPECT_FALSE(PlayerBackdrop());
}

INSTANTIATE_TEST_SUITE_P(Kits, SameFacingTest,
                         ::testing::Values(KitCase{"Ashvar", "Ashvar", true}, KitCase{"Growlo", "Growlo", true}),
                         kftest::CaseName());

TEST_P(RunSoundTest, TheRunSoundIsLeftPlayingOrStoppedAtTheContactAsTheKitSays) {
    Start(GetParam().hero, "Corvin", -3.0f, 2.0f);
    Freeze(enemy);
    KFramework::Sound* run = player->audioHandle ? player->audioHandle->Find("run") : nullptr;
    ASSERT_NE(run, nullptr);
    ASSERT_FALSE(run->source->IsPlaying());
    auto* kit = dynamic_cast<ContactDashStriker*>(Use());
    ASSERT_NE(kit, nullptr);
    ASSERT_TRUE(Until([&] { return run->source->IsPlaying(); }, 30)) << "the run plays it";
    ASSERT_TRUE(Until([&] { return kit->DashOver(); }, 120));
    Frames(1);
    EXPECT_EQ(run->source->IsPlaying(), GetParam().keepsRunSound) << "at the contact";
    ASSERT_GE(FramesUntilEnd(kit), 0);
    EXPECT_EQ(run->source->IsPlaying(), GetParam().keepsRunSound) << "after the end";
}

INSTANTIATE_TEST_SUITE_P(Kits, RunSoundTest,
                         ::testing::Values(KitCase{"GaleSkill", "Gale", false, false, true},
                                           KitCase{"GaleUltimate", "Gale", true, false, true},
                                           KitCase{"AshvarUltimate", "Ashvar", true, false, false}),
                         kftest::CaseName());

} // namespace
} // namespace kitstest
