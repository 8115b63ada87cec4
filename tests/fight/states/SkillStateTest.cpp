// The normal skill and the in-fight ultimate: the energy test and cost, the pooled skill they start, the end
// report by pool name, the backdrop, a knocked-out opponent, a missing skill object; the cinematic state without a cinematic.
#include "fight/FightTestEnv.h"

#include "data/tables/GameLoadData.h"
#include "fight/BattleMenu.h"
#include "skills/BaseSkill.h"
#include "skills/ReloadStateParam.h"

namespace fighttest {
namespace {

// Starts a real fight for each test. Most tests fill the energy bar and call ChangeState directly,
// so the states' own rules are checked apart from the input; one goes through the button instead.
class SkillStateTest : public FightTest {
protected:
    void SetUp() override {
        FightTest::SetUp();
        Fight("Ashvar", "Talvok", -2.0f, 2.0f); // a hero whose skill is one phase in place
        Release();
        Frames(2);
    }
    // Reads the cost from the fighter's own data, so the tests hold for whatever numbers that data
    // carries.
    int Cost(bool ultimate) { return ultimate ? player->powerInfo->UltimateMoveCost : player->powerInfo->NormalMoveCost; }
};

TEST_F(SkillStateTest, EnergyEqualToTheCostIsEnoughAndIsSpent) {
    // One point short is refused and the exact cost is accepted, so the test is "at least".
    // CanEnterState only answers; the energy is taken on entry, which here leaves exactly 0.
    player->SetMP(static_cast<float>(Cost(false)) - 1.0f);
    EXPECT_FALSE(player->normalSkillState->CanEnterState());
    player->SetMP(static_cast<float>(Cost(false)));
    ASSERT_TRUE(player->normalSkillState->CanEnterState());
    player->ChangeState(player->normalSkillState.get(), false);
    EXPECT_EQ(player->MP(), 0.0f);
    EXPECT_FALSE(player->normalSkillState->endSkill);
    ASSERT_TRUE(player->normalSkillState->skillData);
    EXPECT_TRUE(player->normalSkillState->skillData->GetGameObject()->ActiveInHierarchy());
}

TEST_F(SkillStateTest, TheSkillPlaysItsFirstClipThenEndsTheStateToIdle) {
    player->SetMP(100.0f);
    player->ChangeState(player->normalSkillState.get(), false);
    BaseSkill* skill = player->normalSkillState->skillData.Get();
    ASSERT_NE(skill, nullptr);
    ASSERT_EQ(skill->PhaseCount(), 1);
    // The phase lasts as long as the fighter's own clip. The skill also keeps its pool name,
    // because its end report is matched by that name.
    EXPECT_FLOAT_EQ(skill->listAnimationInfo[0].durationAnim, player->ClipLength("Ashvar_skill_01"));
    EXPECT_EQ(skill->namePoolObject, player->animInfo->skillData.namePoolObject);
    EXPECT_EQ(player->animator->CurrentStateName(), "skil_01"); // a fade of 0 switches at once
    // The 200 frames are an upper bound, about 3.3 s at 60 frames a second, so a skill that hangs
    // fails the test instead of blocking it.
    ASSERT_TRUE(Until([&] { return player->stateID() == StateID::IdleStateID; }, 200));
    EXPECT_TRUE(player->normalSkillState->endSkill);
    // The pointer can still be read after the end because the object is switched off and kept in
    // its pool, not destroyed.
    EXPECT_FALSE(skill->GetGameObject()->ActiveInHierarchy()); // back in its pool
    EXPECT_EQ(skill->GetGameObject()->Layer(), engine::Layers::NameToLayer("PLAYER-SKILL"));
    // targetMask holds one bit per layer, so the layer's index is shifted into a bit before the
    // test. The player's skill must have the NPC bit set.
    EXPECT_TRUE(skill->targetMask & (1u << engine::Layers::NameToLayer("NPC")));
}

TEST_F(SkillStateTest, ASkillThatEndsAfterItsOwnerWasStruckLeavesTheOwnerInItsReaction) {
    player->SetMP(100.0f);
    player->ChangeState(player->normalSkillState.get(), false);
    // A cast to a reference throws std::bad_cast if the first entry is of another kind, so the
    // test cannot go on with the wrong hit data.
    const auto& hit = dynamic_cast<const ConfigHitDataCombat&>(*enemy->animInfo->listConfigCombat.front()).hitEvent;
    player->OnGetHit(player->Trans().Position(), glm::vec3(-1, 0, 0), hit, 0.5f, false);
    ASSERT_EQ(player->stateID(), StateID::HittedStateID);
    Frames(2); // the skill sees its owner reeling and ends
    // skillData still points to the skill after its end; only the object is inactive. The end sets
    // endSkill but must not pull the struck fighter out of the reaction into idle.
    EXPECT_FALSE(player->normalSkillState->skillData->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(player->stateID(), StateID::HittedStateID);
    EXPECT_TRUE(player->normalSkillState->endSkill);
}

TEST_F(SkillStateTest, AReportFromAnotherPoolChangesNothing) {
    player->SetMP(100.0f);
    player->ChangeState(player->ultimateState.get(), false);
    // This is the normal skill's pool name, handed to the ultimate. Since the names differ, the
    // ultimate stays and its flag for the first player remains set.
    SkillReloadParam other(player->animInfo->skillData.namePoolObject);
    player->ultimateState->ReloadState(&other);
    EXPECT_EQ(player->stateID(), StateID::UltimateStateID);
    EXPECT_TRUE(BattleMenu::IsUltimateP1);
    // ReloadState accepts parameters of other kinds and null, so it must check what it was given
    // before it reads a pool name.
    AtkReloadParam attack(true, false);
    player->ultimateState->ReloadState(&attack);
    player->ultimateState->ReloadState(nullptr);
    EXPECT_EQ(player->stateID(), StateID::UltimateStateID);
}

TEST_F(SkillStateTest, TheUltimateDimsTheBackdropAndItsReportLiftsItEvenAfterTheOwnerLeft) {
    std::vector<std::pair<bool, glm::vec4>> p1;
    BattleMenu::EventUpdateBlackSceenP1.Add([&](glm::vec4 c, bool on, engine::Transform* body) {
        p1.push_back({on, c});
        EXPECT_EQ(body, &player->BodyTransform());
    });
    player->SetMP(100.0f);
    player->ChangeState(player->ultimateState.get(), false);
    EXPECT_EQ(player->MP(), 100.0f - Cost(true));
    ASSERT_EQ(p1.size(), 1u);
    EXPECT_TRUE(p1[0].first);
    EXPECT_EQ(p1[0].second, player->colorUltimateBg);
    EXPECT_EQ(player->colorUltimateBg, player->ultimateState->_ultimateData->colorUltimate);
    // The owner is already idle when the report comes. The backdrop must still be lifted, or it
    // would stay dark, but the report may not change the state the fighter has meanwhile.
    player->ChangeState(player->idleState.get(), false); // knocked into something else meanwhile
    SkillReloadParam own(player->animInfo->ultimateData.namePoolObject);
    player->ultimateState->ReloadState(&own);
    // Exactly one dimming and one lifting in all; a repeated event would make the list longer.
    ASSERT_EQ(p1.size(), 2u);
    EXPECT_FALSE(p1[1].first);
    EXPECT_FALSE(BattleMenu::IsUltimateP1);
    EXPECT_EQ(player->stateID(), StateID::IdleStateID);
}

TEST_F(SkillStateTest, EnteringAfterTheOpponentsKnockOutSpendsNothingAndCountsAsEnded) {
    player->SetMP(100.0f);
    // The knock-out must come before the entry: the state then takes no energy and fetches no
    // skill, so skillData stays empty.
    enemy->SetHP(0);
    player->ChangeState(player->normalSkillState.get(), false);
    EXPECT_EQ(player->MP(), 100.0f);
    EXPECT_TRUE(player->normalSkillState->endSkill);
    EXPECT_FALSE(player->normalSkillState->skillData);
    // No skill runs, so no end report can arrive; sixty frames show that the state does not return
    // to idle by itself.
    Frames(60);
    EXPECT_EQ(player->stateID(), StateID::NormalSkillStateID); // until the battle forces a state
}

TEST_F(SkillStateTest, WithoutASkillObjectAnErrorNamesThePoolAndTheFighterGoesBackToIdle) {
    // The info is held by a shared pointer, so the test changes a copy; editing it in place would
    // reach every other holder.
    auto info = std::make_shared<CharacterInfo>(*player->animInfo);
    info->skillData.namePoolObject = "NoSuchSkillPool";
    player->animInfo = info;
    player->SetMP(100.0f);
    engine::LogCapture log;
    player->ChangeState(player->normalSkillState.get(), false);
    // No frame has run since ChangeState, so the way back to idle is taken during the entry
    // itself.
    EXPECT_EQ(player->stateID(), StateID::IdleStateID);
    EXPECT_TRUE(log.Contains("NoSuchSkillPool"));
}

TEST_F(SkillStateTest, TheComputerCountsItsSkillsAndUltimates) {
    enemy->SetMP(100.0f);
    enemy->ChangeState(enemy->normalSkillState.get(), false);
    enemy->ChangeState(enemy->idleState.get(), false);
    enemy->ChangeState(enemy->ultimateState.get(), false);
    // Both counters have risen without a frame being run, so they count entries, not finished
    // skills. One entry of each kind gives 1 and 1.
    EXPECT_EQ(enemy->counterInputSkill, 1);
    EXPECT_EQ(enemy->counterInputUltimate, 1);
    EXPECT_TRUE(BattleMenu::IsUltimateP2);
}

TEST_F(SkillStateTest, TheUltimateButtonTakesTheInFightUltimateWithoutACinematic) {
    player->SetMP(100.0f);
    Script().Tap("ULTIMATE");
    Frames(1);
    EXPECT_EQ(player->stateID(), StateID::UltimateStateID);
}

TEST_F(SkillStateTest, WithoutACinematicTheCinematicStateGoesBackToIdle) {
    // A guard: with a cinematic on this fighter, the checks below would test another path.
    ASSERT_FALSE(player->ultimateCutSceneTimeLineData);
    player->SetMP(100.0f);
    player->ChangeState(player->ultimateCutSceneTimeLineState.get(), false);
    EXPECT_EQ(player->stateID(), StateID::IdleStateID);
    EXPECT_TRUE(player->ultimateCutSceneTimeLineState->endSkill);
    EXPECT_EQ(player->MP(), 100.0f) << "nothing paid";
    EXPECT_TRUE(player->ultimateAdsCutSceneTimeLineState->CanEnterState());
    // Only this flag differs between the two answers, so a running cinematic alone is enough to
    // refuse the ad's state.
    BattleManager::isInCutSceneUltimate = true;
    EXPECT_FALSE(player->ultimateAdsCutSceneTimeLineState->CanEnterState());
}

} // namespace
} // namespace fighttest
