// The referee's duties (release, boosters, double damage after 30 s, the knock-out) and whole fights to a
// knock-out, driven by a scripted player, that log nothing but the stand-ins' notes.
#include "fight/FightTestEnv.h"

#include "fight/BattleMenu.h"

namespace fighttest {
namespace {

class FightRefereeTest : public FightTest {
protected:
    // Every line the fight logged that is not a stand-in's note or the knock-out's.
    static std::vector<std::string> Unexpected(const engine::LogCapture& log) {
        std::vector<std::string> out;
        for (const engine::LogLine& line : log.Lines()) {
            const bool note = line.level == engine::LogLevel::Info &&
                              (line.text.rfind("stand-in: ", 0) == 0 || line.text.rfind("fight: knock-out", 0) == 0);
            if (!note) out.push_back(line.text);
        }
        return out;
    }
};

TEST_F(FightRefereeTest, TheStartBindsPanelsAppliesBoostersAndReleasesBoth) {
    Fight("Corvin", "Talvok");
    rewards->boosters[2] = true;
    FightReferee* referee = Referee();
    EXPECT_FALSE(player->isPause());
    EXPECT_FALSE(enemy->isPause());
    EXPECT_TRUE(player->battleInfo);
    EXPECT_TRUE(enemy->battleInfo);
    EXPECT_GT(player->MP(), 0.0f); // the energy booster
    Frames(60);
    EXPECT_NEAR(referee->FightTime(), 1.0f, 1e-3f);
}

TEST_F(FightRefereeTest, DamageDoublesAfterThirtySecondsOfFighting) {
    Fight("Corvin", "Talvok", -3.0f, 3.0f);
    int raised = 0;
    BattleMenu::EventUpdateX2Damge.Add([&] { ++raised; });
    FightReferee* referee = Referee();
    Frames(60 * 29);
    EXPECT_FALSE(GlobalInfo::canMultipDame);
    BattleMenu::isPause = true; // a paused battle does not count
    Frames(120);
    EXPECT_FALSE(GlobalInfo::canMultipDame);
    BattleMenu::isPause = false;
    Frames(61);
    EXPECT_TRUE(GlobalInfo::canMultipDame);
    EXPECT_EQ(raised, 1);
    EXPECT_GE(referee->FightTime(), 30.0f);
}

TEST_F(FightRefereeTest, TrainingAndTheTutorialNeverDoubleDamage) {
    for (int variant = 0; variant < 2; ++variant) {
        if (variant == 0) record->SetCurrentGameMode(GameMode::TRAINING);
        Fight("Corvin", "Talvok", -3.0f, 3.0f);
        if (variant == 1) {
            record->SetCurrentGameMode(GameMode::VERSUS);
            record->SetStepTutorialBattle(0);
        }
        Referee();
        Frames(60 * 31);
        EXPECT_FALSE(GlobalInfo::canMultipDame) << variant;
        stage.reset();
        engine->DestroyImmediate(engine->FindObjectByName("FightStage"));
    }
}

TEST_F(FightRefereeTest, TheKnockOutWaitsForTheWinnersSkillThenFreezesAndSettlesBoth) {
    Fight("Corvin", "Talvok", -0.5f, 0.5f);
    int ends = 0;
    BattleMenu::EventUpdateEndBattle.Add([&] { ++ends; });
    FightReferee* referee = Referee();
    Frames(2);
    player->SetMP(100.0f);
    player->ChangeState(player->normalSkillState.get(), false); // the winner is casting
    enemy->SetHP(1);
    const auto& hit = dynamic_cast<const ConfigHitDataCombat&>(*player->animInfo->listConfigCombat.front()).hitEvent;
    enemy->OnGetHit(enemy->Trans().Position(), glm::vec3(-1, 0, 0), hit, 0.3f, true);
    Frames(1);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(referee->Ending());
    EXPECT_FALSE(referee->Ended());
    EXPECT_EQ(player->stateID(), StateID::NormalSkillStateID);
    ASSERT_TRUE(Until([&] { return referee->Ended(); }, 200));
    EXPECT_EQ(referee->Winner(), player);
    EXPECT_EQ(referee->Loser(), enemy);
    EXPECT_EQ(enemy->currentState, enemy->deadState.get());
    EXPECT_EQ(player->stateID(), StateID::IdleStateID);
    EXPECT_TRUE(player->isPause());
    EXPECT_TRUE(enemy->isPause());
    EXPECT_TRUE(player->normalSkillState->endSkill);
    enemy->SetHP(0);
    Frames(5);
    EXPECT_EQ(ends, 1); // once per battle
}

TEST_F(FightRefereeTest, AScriptedPlayerWalksInStrikesGuardsAndKnocksOutLoggingOnlyStandIns) {
    engine::LogCapture log;
    Fight("Corvin", "Talvok", -3.0f, 2.0f);
    FightReferee* referee = Referee();
    engine::ScriptedInput& input = Script();
    // Walk in.
    input.SetAxis("Horizontal", 1.0f);
    ASSERT_TRUE(Until([&] { return player->isHitAtkOpponent(); }, 300));
    input.SetAxis("Horizontal", 0.0f);
    // Guard for a moment.
    input.Press("BLOCK");
    Frames(20);
    EXPECT_EQ(player->stateID(), StateID::BlockStateID);
    input.Release("BLOCK");
    Frames(2);
    // Combos until the knock-out: a tap every few frames, walking back in when pushed out of reach.
    for (int frame = 0; frame < 60 * 90 && !referee->Ended(); ++frame) {
        if (!player->isHitAtkOpponent() && player->stateID() == StateID::IdleStateID) input.SetAxis("Horizontal", 1.0f);
        else input.SetAxis("Horizontal", 0.0f);
        if (frame % 6 == 0) input.Tap("ATK");
        Frames(1);
    }
    ASSERT_TRUE(referee->Ended());
    EXPECT_EQ(referee->Winner(), player);
    EXPECT_TRUE(enemy->isDead());
    EXPECT_GT(player->counterHitOpponent, 10);
    Frames(120); // the knock-out's falls
    EXPECT_EQ(Unexpected(log), std::vector<std::string>{});
}

TEST_F(FightRefereeTest, TheSameScriptGivesTheSameFightTwice) {
    std::vector<int> results;
    for (int run = 0; run < 2; ++run) {
        Fight("Brawnox", "Gale", -2.0f, 2.0f);
        FightReferee* referee = Referee();
        for (int frame = 0; frame < 600; ++frame) {
            Script().SetAxis("Horizontal", player->isHitAtkOpponent() ? 0.0f : 1.0f);
            if (frame % 7 == 0) Script().Tap("ATK");
            Frames(1);
        }
        results.push_back(enemy->HP());
        results.push_back(static_cast<int>(player->Trans().Position().x * 1000.0f));
        (void)referee;
        // The second run on a fresh engine, as a second run of the game would be.
        TearDown();
        SetUp();
    }
    EXPECT_EQ(results[0], results[2]);
    EXPECT_EQ(results[1], results[3]);
    EXPECT_LT(results[0], 2000);
}

} // namespace
} // namespace fighttest
