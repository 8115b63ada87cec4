// The kits that end at once: the skill costs its energy and leaves the fighter in idle in the same frame
// with no hit, sound or clip; the ultimate opens and closes the backdrop in that frame; the computer's
// ultimate restarts its AI's clock at once.
#include "skills/SkillTestEnv.h"

#include "fight/BattleMenu.h"
#include "fight/character/NpcControl.h"
#include "skills/kits/InstantKit.h"

namespace skilltest {
namespace {

// Drives real fights and reads the outcome straight after ChangeState, before another frame runs,
// which is what proves that a kit ends at once. The parameterised suite gives the player each of
// four heroes and uses the skill, then the ultimate; the single test enters the ultimate on the
// computer's fighter. Both release the fight and run two frames first.
class InstantKitTest : public SkillTest {};
class InstantHeroTest : public SkillTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(InstantHeroTest, TheSkillAndTheUltimatePayAndEndInTheSameFrame) {
    {
        const char* hero = GetParam();
        Fight(hero, "Kestra", -0.6f, 0.6f);
        Release();
        Frames(2);
        std::vector<bool> backdrop;
        // The handler holds the local vector by reference, so the Clear at the end must run before
        // the vector goes out of scope; the body has only EXPECT checks, so a failed one still
        // gets there. Added before the skill is used, it would also record a backdrop raised by
        // the skill.
        BattleMenu::EventUpdateBlackSceenP1.Add([&](glm::vec4, bool on, engine::Transform*) { backdrop.push_back(on); });
        const std::string clip = player->animator->CurrentStateName();
        player->SetMP(100.0f);
        player->ChangeState(player->normalSkillState.get(), false);
        EXPECT_EQ(player->MP(), 100.0f - player->powerInfo->NormalMoveCost) << hero;
        EXPECT_EQ(player->stateID(), StateID::IdleStateID) << hero;
        EXPECT_NE(dynamic_cast<InstantKit*>(player->normalSkillState->skillData.Get()), nullptr) << hero;
        EXPECT_FALSE(player->normalSkillState->skillData->GetGameObject()->ActiveInHierarchy());
        EXPECT_EQ(player->animator->CurrentStateName(), clip) << "no skill clip";
        player->SetMP(100.0f);
        player->ChangeState(player->ultimateState.get(), false);
        EXPECT_EQ(player->MP(), 100.0f - player->powerInfo->UltimateMoveCost) << hero;
        EXPECT_EQ(player->stateID(), StateID::IdleStateID) << hero;
        EXPECT_EQ(backdrop, (std::vector<bool>{true, false})) << hero;
        // A hit that came late would show within these frames, before the health is compared.
        Frames(30);
        EXPECT_EQ(enemy->HP(), enemy->maxHP) << "no hit";
        BattleMenu::EventUpdateBlackSceenP1.Clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Heroes, InstantHeroTest, ::testing::Values("Viridor", "Siegewright", "Stretcho", "Grinner"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST_F(InstantKitTest, TheComputersUltimateRestartsItsClockAtOnce) {
    Fight("Kestra", "Grinner", -2.0f, 2.0f);
    Release();
    Frames(2);
    AIControl* ai = dynamic_cast<NpcControl*>(enemy)->aiControl.Get();
    // Both fields start from values the restart has to change, so the checks below cannot pass on
    // what was there before.
    ai->runingTimeCheckUseUltimate = 9.0f;
    ai->canUseUltimateMove = true;
    enemy->SetMP(100.0f);
    enemy->ChangeState(enemy->ultimateState.get(), false);
    EXPECT_EQ(ai->runingTimeCheckUseUltimate, 0.0f);
    EXPECT_FALSE(ai->canUseUltimateMove);
    EXPECT_EQ(enemy->stateID(), StateID::IdleStateID);
}

} // namespace
} // namespace skilltest
