// The big boss: its states, the band and move it draws by distance, its pause between moves, training, its
// head turning toward the player and the red flash of a blow.
#include "fight/FightTestEnv.h"

#include "data/tables/ConfigBigBossInfo.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "fight/FightReferee.h"
#include "fight/ai/AIBossControl.h"
#include "fight/arena/BattleInputBot.h"
#include "fight/ai/ControllerIK.h"
#include "fight/character/NpcBossControl.h"
#include "fight/rig/FighterPuppet.h"

namespace fighttest {
namespace {

// Exercises the big boss from its set-up to whole fights. BossFight() builds the player and the
// boss frozen, Release() or Referee() lets them go, and Frames() or Until() advances the engine,
// during which the AI waits out its pause, picks a band by distance and enters one of that band's
// moves. Tests that need known bands point ConfigDataManager::configBigBossAI at an edited copy
// after the boss exists, which works because the AI reads the table when it chooses. Random draws
// come from the global generator, so the tests that depend on them seed it first or check only
// ranges.
class AIBossControlTest : public FightTest {
protected:
    AIBossControl& AI() { return *dynamic_cast<NpcBossControl&>(*enemy).aiBossControl; }
    // The move a band name stands for, or null.
    CharacterAtkComboState* Move(const std::string& name) {
        // Steps are matched by the animation name in their config, the same names that the bands
        // list. A null result would make a comparison with currentState fail, as a fighter in play
        // has a state.
        for (const auto& step : enemy->atkComboState)
            if (step->Config() && step->Config()->nameAnim == name) return step.get();
        return nullptr;
    }
};

TEST_F(AIBossControlTest, TheBossIsItsOwnFighterWithOnlyIdleItsMovesAndTheKnockOut) {
    BossFight(0);
    auto* boss = dynamic_cast<NpcBossControl*>(enemy);
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(boss->isBigBoss);
    EXPECT_EQ(boss->atkComboState.size(), ConfigDataManager::configBigBossInfo->listConfigCombatType01.size());
    EXPECT_TRUE(boss->idleState && boss->deadState && boss->nullState);
    // The states are joined into one check, so a failure says that at least one of them exists but
    // not which.
    EXPECT_FALSE(boss->hittedState || boss->wakeUpState || boss->moveForwardState || boss->normalSkillState ||
                 boss->ultimateState || boss->blockState);
    EXPECT_EQ(AI().indexAI, static_cast<int32_t>(record->GetDifficulty(record->CurrentGameMode())));
    EXPECT_GT(AI().bossAIRecord.thinkDelayMax, 0.0f);
    // The skin that flashes and the head that looks.
    EXPECT_TRUE(boss->bigBossMaterials);
    ASSERT_TRUE(boss->controllerIK);
    EXPECT_FALSE(boss->controllerIK->_onInit);
}

TEST_F(AIBossControlTest, TheBandIsTheLastWhoseDistanceIsReachedElseTheFirst) {
    BossFight(0);
    // The copy leaves the loaded table unchanged. The test keeps its own pointer to it, so later
    // edits to arrayConfigAtk take effect without installing it again.
    auto table = std::make_shared<ConfigBigBossAI>(*ConfigDataManager::configBigBossAI);
    table->arrayConfigAtk = {{0.0f, {"Boss_Hit_01"}}, {3.0f, {"Boss_Hit_02"}}, {6.0f, {"Boss_Hit_04"}}};
    ConfigDataManager::configBigBossAI = table;
    // At 4.5 the bands at 0 and 3 are reached and the later one wins, giving 3. A distance of
    // exactly 3.0 already counts as reached.
    for (auto [d, band] : {std::pair{4.5f, 3.0f}, std::pair{1.0f, 0.0f}, std::pair{10.0f, 6.0f}, std::pair{3.0f, 3.0f}}) {
        ASSERT_TRUE(AI().GetConfigBossATK(d));
        EXPECT_EQ(AI().configBossATK->lengthDistance, band) << "at " << d;
    }
    table->arrayConfigAtk = {{2.0f, {"Boss_Hit_01"}}, {5.0f, {"Boss_Hit_02"}}};
    ASSERT_TRUE(AI().GetConfigBossATK(0.5f));
    EXPECT_EQ(AI().configBossATK->lengthDistance, 2.0f); // none reached: the first
}

TEST_F(AIBossControlTest, OneNameIsAlwaysDrawnAndOfThreeTheThirdHalfTheTime) {
    BossFight(0);
    engine::Random::Global().Seed(5);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(AIBossControl::DrawMove(1), 0);
    int counts[3] = {0, 0, 0};
    const int draws = 6000;
    for (int i = 0; i < draws; ++i) {
        const int k = AIBossControl::DrawMove(3);
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 3);
        ++counts[k];
    }
    // The third name should take about 3000 of the 6000 draws and the other two about 1500 each.
    // The margin of 0.03 allows 180 draws either way.
    EXPECT_NEAR(counts[2] / double(draws), 0.5, 0.03);
    EXPECT_NEAR(counts[0] / double(draws), 0.25, 0.03);
    EXPECT_NEAR(counts[1] / double(draws), 0.25, 0.03);
}

TEST_F(AIBossControlTest, TheNextMoveComesItsPauseAfterIdleAndIsTheBandsMove) {
    BossFight(0, -2.0f, 2.0f); // 4 units: the band at 3
    auto table = std::make_shared<ConfigBigBossAI>(*ConfigDataManager::configBigBossAI);
    table->arrayConfigAtk = {{0.0f, {"Boss_Hit_01"}}, {3.0f, {"Boss_Hit_04"}}};
    ConfigDataManager::configBigBossAI = table;
    Release();
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(Until([&] { return enemy->stateID() == StateID::IdleStateID; }, 600));
        // The pause must be read while the boss is idle and before more frames run, because a new
        // one is drawn on each entry into idle.
        const float pause = AI().delayAction;
        EXPECT_GE(pause, AI().bossAIRecord.thinkDelayMin);
        EXPECT_LE(pause, AI().bossAIRecord.thinkDelayMax);
        int frames = 0;
        while (enemy->stateID() == StateID::IdleStateID && frames < 600) {
            Frames(1);
            ++frames;
        }
        // Frames are turned into seconds at 60 per second; the margin of one and a half frames
        // covers the pause ending between two frames.
        EXPECT_NEAR(frames / 60.0f, pause, 1.5f / 60.0f) << "round " << round;
        EXPECT_EQ(enemy->currentState, Move("Boss_Hit_04"));
        // The idle timer has to be back at zero once the move starts, or the next round's pause
        // would come out short.
        EXPECT_EQ(AI().runningTime, 0.0f);
    }
}

TEST_F(AIBossControlTest, ANameWithoutAMoveWaitsAndAnEmptyBandSaysSoOnce) {
    BossFight(0);
    auto table = std::make_shared<ConfigBigBossAI>(*ConfigDataManager::configBigBossAI);
    table->arrayConfigAtk = {{0.0f, {"NoSuchMove"}}};
    ConfigDataManager::configBigBossAI = table;
    Release();
    Frames(300);
    EXPECT_EQ(enemy->stateID(), StateID::IdleStateID);
    // This changes the installed table in the middle of the fight, so the next choice meets a band
    // with no names at all.
    table->arrayConfigAtk = {{0.0f, {}}};
    engine::LogCapture log;
    Frames(60);
    EXPECT_EQ(enemy->stateID(), StateID::IdleStateID);
    int said = 0;
    // The comparison adds 1 for a matching line and 0 for any other. A second of frames passes,
    // yet the message may appear only once.
    for (const engine::LogLine& line : log.Lines()) said += line.text.find("names no move") != std::string::npos;
    EXPECT_EQ(said, 1);
}

TEST_F(AIBossControlTest, InTrainingTheBossNeverAttacks) {
    record->SetCurrentGameMode(GameMode::TRAINING);
    BossFight(0);
    Release();
    for (int frame = 0; frame < 600; ++frame) {
        Frames(1);
        ASSERT_EQ(enemy->stateID(), StateID::IdleStateID) << "frame " << frame;
    }
}

TEST_F(AIBossControlTest, TheHeadTurnsTowardThePlayerWhileIdleAndFadesBackInAboutASecondOnAMove) {
    BossFight(0);
    ControllerIK& ik = *enemy->controllerIK;
    auto* puppet = enemy->animator->GetGameObject()->GetComponent<FighterPuppet>();
    ASSERT_NE(puppet, nullptr);
    // A pause of 100 seconds keeps the boss idle throughout, so no move of its own interrupts the
    // head turn.
    AI().delayAction = 100.0f;
    Release();
    Frames(1);
    AI().delayAction = 100.0f; // drawn again on entering idle
    float last = ik._lookWeight;
    for (int frame = 0; frame < 120; ++frame) {
        Frames(1);
        // The weight may level off but must never drop while the boss stays idle.
        ASSERT_GE(ik._lookWeight, last);
        last = ik._lookWeight;
    }
    EXPECT_GT(ik._lookWeight, 0.9f);
    EXPECT_FLOAT_EQ(puppet->lookAtWeight, ik._lookWeight);
    EXPECT_EQ(puppet->lookAtTarget.Get(), player->GetGameObject());
    // Starts the move at once instead of waiting out the long pause set above.
    AI().ForceExecuteState(enemy->AtkComboStep(0));
    Frames(60);
    // After 60 frames, one second, the weight has fallen from above 0.9 to between 0.1 and 0.25: a
    // gradual fade, neither a cut to zero nor a held look.
    EXPECT_LT(ik._lookWeight, 0.25f);
    EXPECT_GT(ik._lookWeight, 0.1f);
}

TEST_F(AIBossControlTest, ABlowFlashesTheBossRed) {
    BossFight(0, -1.0f, 1.0f);
    Release();
    engine::Material* skin = enemy->bigBossMaterials->GetMaterial();
    ASSERT_NE(skin, nullptr);
    const glm::vec4 before = skin->color;
    // The cast is to a reference, so a first step that is not a combat hit would throw here rather
    // than pass a wrong record on.
    const auto& hit = dynamic_cast<const ConfigHitDataCombat&>(*player->animInfo->listConfigCombat.front()).hitEvent;
    const int hp = enemy->HP();
    enemy->OnGetHit(enemy->Trans().Position(), glm::vec3(1, 0, 0), hit, 0.3f, true);
    Frames(5);
    EXPECT_LT(enemy->HP(), hp);
    // Five frames after the blow the tint still shows, with red at least 0.1 above green. After 60
    // more frames green must be back within 0.02 of its starting value.
    EXPECT_GT(skin->color.r, skin->color.g + 0.1f);
    EXPECT_EQ(enemy->stateID(), StateID::IdleStateID); // no hit reaction
    Frames(60);
    EXPECT_NEAR(skin->color.g, before.g, 0.02f);
}

// ---- whole fights -----------------------------------------------------------------------------------------------

// The input bot (the stand-in player of the headless battles) against each boss of the table, the boss on its own
// AI: the player walks in, hurts it and a knock-out comes (the same seed giving the same fight is shown for the
// ordinary opponent in AIControlTest and by battle_sim).
TEST_F(AIBossControlTest, AScriptedPlayerAgainstEachBossReachesAKnockOut) {
    // The count is taken once up front, as the SetUp() at the end of each round loads the tables
    // again.
    const size_t bosses = ConfigDataManager::configBigBossInfo->records.size();
    ASSERT_GE(bosses, 1u);
    for (size_t b = 0; b < bosses; ++b) {
        // A capture for each round ties every logged line to the boss being fought.
        engine::LogCapture log;
        engine::Random::Global().Seed(7);
        BossFight(b);
        auto* bot = player->GetGameObject()->AddComponent<BattleInputBot>();
        bot->fighter.Reset(player);
        bot->seed = 7;
        enemy->SetHP(enemy->maxHP / 16); // a short fight
        const int bossHP = enemy->HP();
        FightReferee* referee = Referee();
        int frames = 0;
        // The limit is 3600 frames, one minute of fighting, so a fight that stalls ends in a
        // failure instead of hanging.
        while (!referee->Ended() && frames < 60 * 60) {
            Frames(1);
            ++frames;
        }
        const std::string boss = GlobalInfo::currentBigBoss->nameBigBoss;
        ASSERT_TRUE(referee->Ended()) << boss << ": no knock-out in a minute, boss at " << enemy->HP() << " of " << bossHP;
        EXPECT_EQ(referee->Winner(), player) << boss;
        EXPECT_GT(player->counterHitOpponent, 0) << boss;
        // The log is read before the teardown below, so only lines from the set-up and the fight
        // itself are judged.
        for (const engine::LogLine& line : log.Lines())
            if (line.level != engine::LogLevel::Info) ADD_FAILURE() << boss << ": " << line.text;
        // Each boss gets a fresh engine, record and tables, so nothing carries over from the fight
        // before. SetUp() must follow TearDown() even in the last round, because the fixture tears
        // down once more after the test. The pointers player, enemy and referee are stale from
        // here until the next BossFight().
        TearDown();
        SetUp();
    }
}

} // namespace
} // namespace fighttest
