// Health, energy and damage: the HP and MP setters with their HUD reports, revival, the starting values, the
// boosters and every rule of a blow's damage.
#include "fight/FightTestEnv.h"

#include <cmath>

#include "data/tables/ConfigShowNpcOnMatch.h"
#include "engine/data/Json.h"
#include "fight/BattleInfo.h"
#include "fight/ai/AIControl.h"
#include "fight/character/NpcControl.h"
#include "services/remote/GameRemoteConfig.h"
#include "support/CaseNames.h"

using kftest::operator<<;

namespace fighttest {
namespace {

// Blows are dealt by calling OnGetDame on the victim, and the damage then comes from the
// opponent's values. The helpers provide what a rule depends on: a panel to report to, the remote
// settings or a level record.
class FighterHealthTest : public FightTest {
protected:
    // A panel on the fighter that writes down every report.
    struct Reports {
        // Each entry holds the fraction of the maximum and the whole percentage made from it,
        // which can differ through rounding.
        std::vector<std::pair<float, int>> hp;
        std::vector<float> mp;
        std::vector<int> hits;
    };
    // The listeners hold the reports by shared pointer, so the lists stay valid for as long as the
    // panel or the test needs them. Reports sent before this call are not in them.
    std::shared_ptr<Reports> Watch(BaseCharacter* f) {
        auto reports = std::make_shared<Reports>();
        auto* panel = engine::GameObject::Create("Panel")->AddComponent<BattleInfo>();
        f->battleInfo.Reset(panel);
        panel->eventUpdateHP.Add([reports](float fraction, int percent) { reports->hp.push_back({fraction, percent}); });
        panel->eventUpdateMP.Add([reports](float energy) { reports->mp.push_back(energy); });
        panel->eventUpdateTotalHit.Add([reports](BaseCharacter*, int count) { reports->hits.push_back(count); });
        return reports;
    }
    // The rule's flag is left for the test to set through the returned pointer, before or after
    // the fight is built.
    GameRemoteConfig* Remote() {
        auto* remote = engine::GameObject::Create("Remote")->AddComponent<GameRemoteConfig>();
        return remote;
    }
    // A level record for the coming fight, with its scale.
    void Level(eBossType bossType, float scaleHP, float scaleDMG, float forceNormal = 0.25f, float forceUltimate = 0.4f) {
        // The scales are shares added on top: 0.25 for health means 1.25 times the health.
        // Starting health and energy are read while the fight is built, so tests of those call
        // this before Fight; the force limits are read with each blow.
        auto level = std::make_shared<ConfigShowNpcOnMatchRecord>();
        level->bossType = bossType;
        level->forceNormal = forceNormal;
        level->forceUltimate = forceUltimate;
        GlobalInfo::currentConfigShowNpc = level;
        auto scale = std::make_shared<ScaleValueInfo>();
        scale->scaleHP = scaleHP;
        scale->scaleDMG = scaleDMG;
        GlobalInfo::scaleValueNpc = scale;
    }
};

// ---- the HP setter -----------------------------------------------------------------------------------------------

TEST_F(FighterHealthTest, HealthNeverGoesBelowZeroAndZeroKnocksOutEachTime) {
    Fight("Corvin", "Talvok");
    player->SetHP(-40);
    EXPECT_EQ(player->HP(), 0);
    EXPECT_TRUE(player->isDead());
    // Sets zero on a fighter that is already down. The repeated knock-out must leave it at zero
    // and still dead.
    player->SetHP(0);
    EXPECT_EQ(player->HP(), 0);
    EXPECT_TRUE(player->isDead());
    // Revival has to clear the dead mark, or the last check would pass without a new knock-out.
    player->OnReborn();
    ASSERT_FALSE(player->isDead());
    player->SetHP(0);
    EXPECT_TRUE(player->isDead());
}

TEST_F(FighterHealthTest, TrainingAfterTheTutorialRefillsAFatalBlowButNotDuringIt) {
    // Set before the fight, so that the fighters are built in training mode. The fatal blow then
    // puts the health back to its maximum and leaves no dead mark.
    record->SetCurrentGameMode(GameMode::TRAINING);
    Fight("Corvin", "Talvok");
    player->SetHP(0);
    EXPECT_EQ(player->HP(), player->maxHP);
    EXPECT_FALSE(player->isDead());

    record->SetStepTutorialBattle(0); // the battle tutorial: a knock-out is a knock-out
    player->SetHP(0);
    EXPECT_EQ(player->HP(), 0);
    EXPECT_TRUE(player->isDead());
}

TEST_F(FighterHealthTest, TheHealthReportRoundsUpExceptTheOneMarkedToRoundToNearest) {
    Fight("Corvin", "Talvok");
    auto seen = Watch(player);
    // A maximum of 1000 makes 994 come to 99.4 percent, a value that rounding up and rounding to
    // nearest turn into different numbers.
    player->maxHP = 1000;
    player->SetHP(994); // 99.4 %
    // The mark holds for a single report. The setter clears it, so the same health gives 100, then
    // 99, then 100 again.
    player->canRoundToIntHP = true;
    player->SetHP(994);
    player->SetHP(994);
    ASSERT_EQ(seen->hp.size(), 3u);
    EXPECT_EQ(seen->hp[0].second, 100); // rounded up
    EXPECT_EQ(seen->hp[1].second, 99);  // the one report rounded to nearest
    EXPECT_EQ(seen->hp[2].second, 100);
    // Only the percentage is rounded; the fraction in the same report stays exact.
    EXPECT_FLOAT_EQ(seen->hp[0].first, 0.994f);
    EXPECT_FALSE(player->canRoundToIntHP);
}

TEST_F(FighterHealthTest, AFighterWithoutMaximumHealthReportsAFractionOfZero) {
    Fight("Corvin", "Talvok");
    auto seen = Watch(player);
    // With no maximum there is nothing to divide by. The report must then be zero, not infinity,
    // even though the health itself is 25.
    player->maxHP = 0;
    player->SetHP(25);
    ASSERT_EQ(seen->hp.size(), 1u);
    EXPECT_EQ(seen->hp[0].first, 0.0f);
    EXPECT_EQ(seen->hp[0].second, 0);
}

TEST_F(FighterHealthTest, WithoutAPanelTheValuesChangeSilently) {
    Fight("Corvin", "Talvok");
    // Watch is not called here, so the fighter has no panel, and both setters must cope with that.
    player->SetHP(10);
    player->SetMP(5.0f);
    EXPECT_EQ(player->HP(), 10);
    EXPECT_EQ(player->MP(), 5.0f);
}

// ---- the MP setter -----------------------------------------------------------------------------------------------

TEST_F(FighterHealthTest, EnergyStaysBetweenZeroAndItsMaximumAndTheTrainingFlagFillsIt) {
    Fight("Corvin", "Talvok");
    auto seen = Watch(player);
    player->maxMP = 100.0f;
    player->SetMP(140.0f);
    EXPECT_EQ(player->MP(), 100.0f);
    player->SetMP(-3.0f);
    EXPECT_EQ(player->MP(), 0.0f);
    // With this flag the requested amount no longer matters: asking for 12 gives the full 100.
    record->SetEnableTrainingMode(true);
    player->SetMP(12.0f);
    EXPECT_EQ(player->MP(), 100.0f);
    // The panel gets one report for each call, holding the value after the limits and not the one
    // asked for.
    EXPECT_EQ(seen->mp, (std::vector<float>{100.0f, 0.0f, 100.0f}));
}

// ---- revival -----------------------------------------------------------------------------------------------------

TEST_F(FighterHealthTest, ARevivedFighterHasHalfItsHealthRoundedDownAndStandsIdle) {
    Fight("Corvin", "Talvok");
    // An odd maximum shows the rounding: half of 101 is 50.5 and the fighter gets 50.
    player->maxHP = 101;
    player->SetHP(0);
    ASSERT_TRUE(player->isDead());
    // Forces the fighter out of idle, so that the idle state checked below can only come from the
    // revival.
    player->ChangeState(player->hittedState.get(), true);
    player->OnReborn();
    EXPECT_EQ(player->HP(), 50);
    EXPECT_FALSE(player->isDead());
    EXPECT_EQ(player->stateID(), StateID::IdleStateID);
}

// ---- starting values ---------------------------------------------------------------------------------------------

struct ComboCase {
    const char* name;
    double damage;
    int normal;
    int final;
};

class ComboDamageTest : public FighterHealthTest, public ::testing::WithParamInterface<ComboCase> {};

TEST_P(ComboDamageTest, AFinalHitAddsASixthOfTheBuildsDamage) {
    const ComboCase& c = GetParam();
    // Exact halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    EXPECT_EQ(engine::RoundToInt(c.damage), c.normal);
    // The sixth is added before rounding. For 2.5 the sum is about 2.92 and gives 3; rounding the
    // two parts separately would give 2 + 0 = 2.
    EXPECT_EQ(engine::RoundToInt(c.damage + c.damage / 6.0), c.final);
}

INSTANTIATE_TEST_SUITE_P(Builds, ComboDamageTest,
                         ::testing::Values(ComboCase{"Damage7", 7.0, 7, 8}, ComboCase{"Damage6", 6.0, 6, 7},
                                           ComboCase{"HalfToEvenDown", 2.5, 2, 3}, ComboCase{"HalfToEvenUp", 3.5, 4, 4}),
                         kftest::CaseName());

TEST_F(FighterHealthTest, CombatDamageComesFromTheBuildOfEachSide) {
    Fight("Corvin", "Talvok");
    const double playerDmg = record->CurrentCharacter()->GetDmg();
    const double enemyDmg = record->CurrentEnemy()->GetDmg();
    // The first value is used for ordinary combo hits and the second for the final one. Both are
    // worked out while the fighter is built, and later tests overwrite them to get round numbers.
    EXPECT_EQ(player->dmgCombo1, engine::RoundToInt(playerDmg));
    EXPECT_EQ(player->dmgCombo2, engine::RoundToInt(playerDmg + playerDmg / 6.0));
    EXPECT_EQ(enemy->dmgCombo1, engine::RoundToInt(enemyDmg));
    EXPECT_EQ(player->maxHP, engine::RoundToInt(record->CurrentCharacter()->GetHp()));
    EXPECT_EQ(player->HP(), player->maxHP);
    EXPECT_EQ(player->maxMP, record->CurrentCharacter()->GetMp());
    EXPECT_EQ(player->MP(), 0.0f); // the boosters set the player's energy
    EXPECT_EQ(enemy->MP(), 0.0f);  // no level record: the opponent starts empty
}

TEST_F(FighterHealthTest, TheLevelsHealthScaleRaisesTheOpponentsHealthAndABossLevelFillsItsEnergy) {
    Level(eBossType::Boss, 0.25f, 0.0f);
    Fight("Corvin", "Talvok");
    const double h = record->CurrentEnemy()->GetHp();
    EXPECT_EQ(enemy->maxHP, engine::RoundToInt(h + h * 0.25));
    // The share is also published globally, and that value must match the one used for the health.
    EXPECT_FLOAT_EQ(GlobalInfo::PercentValueHP_P2, 0.25f);
    EXPECT_EQ(enemy->MP(), enemy->maxMP);
}

TEST_F(FighterHealthTest, TwoLostBattlesUnderTheRemoteRuleWeakenTheOpponent) {
    // The rule and the losing streak must both be in place before Fight, as the opponent's
    // starting health is worked out there.
    Remote()->canNewRuleChangeDifficult = true;
    GlobalInfo::loseCounter = 2;
    Fight("Corvin", "Talvok");
    const double h = record->CurrentEnemy()->GetHp();
    EXPECT_EQ(enemy->maxHP, engine::RoundToInt(h - h * 0.2)); // 1000 would start with 800
    // ... and the player's blows on it deal 20 % more.
    player->dmgCombo1 = 10;
    const int before = enemy->HP();
    // The enemy is the victim, so the player's damage of 10 is used and raised by 20 percent to
    // 12.
    enemy->OnGetDame(HitDataIndexName::ATK_COMBO_NORMAL, 0.0f);
    EXPECT_EQ(before - enemy->HP(), 12);
}

TEST_F(FighterHealthTest, TheLosingStreakReductionGrowsWithTheStreakOnlyUnderTheRemoteRule) {
    GameRemoteConfig* remote = Remote();
    Fight("Corvin", "Talvok");
    player->dmgCombo1 = 100;
    // Each pair is a streak and the damage expected from a blow of 100. Nothing changes below two
    // losses, then it rises by 10 a step, and from four losses on it stays at 140.
    const std::pair<int, int> streaks[] = {{0, 100}, {1, 100}, {2, 120}, {3, 130}, {4, 140}, {9, 140}};
    for (auto [streak, expected] : streaks) {
        // The streak and the rule are read with each blow, so they can be changed between blows
        // without a new fight.
        GlobalInfo::loseCounter = streak;
        remote->canNewRuleChangeDifficult = true;
        // The health is refilled before each blow, so that the difference is that blow alone and
        // no knock-out cuts it short.
        enemy->SetHP(10000);
        enemy->OnGetDame(HitDataIndexName::ATK_COMBO_NORMAL, 0.0f);
        EXPECT_EQ(10000 - enemy->HP(), expected) << "streak " << streak;
        // The same streak is tried again with the rule off, to show that the streak alone changes
        // nothing.
        remote->canNewRuleChangeDifficult = false;
        enemy->SetHP(10000);
        enemy->OnGetDame(HitDataIndexName::ATK_COMBO_NORMAL, 0.0f);
        EXPECT_EQ(10000 - enemy->HP(), 100) << "streak " << streak << " without the rule";
    }
}

// ---- a blow's damage ---------------------------------------------------------------------------------------------

TEST_F(FighterHealthTest, DoubleDamageDoublesAFinalHitAndACinematicAmount) {
    Fight("Corvin", "Talvok");
    GlobalInfo::canMultipDame = true;
    player->dmgCombo2 = 10;
    enemy->SetHP(1000);
    enemy->OnGetDame(HitDataIndexName::ATK_COMBO_FINAL, 0.0f);
    // The final hit of 10 counts as 20, so 1000 becomes 980.
    EXPECT_EQ(enemy->HP(), 980);
    // The kind NONE brings its own amount as the second argument. It is doubled before rounding:
    // 37.5 makes 75 and leaves 905, whereas rounding first would take 76.
    enemy->OnGetDame(HitDataIndexName::NONE, 37.5f);
    EXPECT_EQ(enemy->HP(), 905);
    enemy->OnGetDame(HitDataIndexName::NONE, -37.5f); // the amount's size counts
    EXPECT_EQ(enemy->HP(), 830);
}

TEST_F(FighterHealthTest, SkillBlowsTakeTheAttackersPowerRecord) {
    Fight("Corvin", "Talvok");
    const int skill = player->powerInfo->GetRecord(HitDataIndexName::SKILL_MOVE)->dame;
    enemy->SetHP(1000);
    enemy->OnGetDame(HitDataIndexName::SKILL_MOVE, 0.0f);
    EXPECT_EQ(1000 - enemy->HP(), skill);
    // The victim is asked, but the record it returns is the attacker's, as the comparison with the
    // player's power data shows.
    ASSERT_NE(enemy->GetHitPowerData(HitDataIndexName::ULTI_MOVE_BIG), nullptr);
    EXPECT_EQ(enemy->GetHitPowerData(HitDataIndexName::ULTI_MOVE_BIG)->dame,
              player->powerInfo->GetRecord(HitDataIndexName::ULTI_MOVE_BIG)->dame);
}

TEST_F(FighterHealthTest, TheDamageBoosterAndTheLevelsScaleRaiseDamage) {
    // The scale is given with no change in health, so that damage is the one thing the level
    // affects.
    Level(eBossType::None, 0.0f, 0.5f);
    Fight("Corvin", "Talvok");
    player->dmgCombo1 = 10;
    enemy->dmgCombo1 = 10;
    GlobalInfo::percentBoosterDmg = 0.2f;
    // The boosters are picked by index. In these tests 0 is the player's health, 1 its damage, 2
    // its energy and 3 the opponent's health.
    rewards->boosters[1] = true;
    enemy->SetHP(1000);
    enemy->OnGetDame(HitDataIndexName::ATK_COMBO_NORMAL, 0.0f); // the player's blow: the booster
    EXPECT_EQ(1000 - enemy->HP(), 12);
    player->SetHP(1000);
    // The booster is still on, but it belongs to the player. The opponent's 10 grows by the
    // level's half to 15 and by nothing else.
    player->OnGetDame(HitDataIndexName::ATK_COMBO_NORMAL, 0.0f); // the opponent's blow: the level's scale
    EXPECT_EQ(1000 - player->HP(), 15);
    EXPECT_FLOAT_EQ(GlobalInfo::PercentValueDMG_P2, 0.5f);
}

TEST_F(FighterHealthTest, ALevelledUpOpponentHitsHarderByItsFactorAndNotAtOne) {
    Fight("Corvin", "Talvok");
    enemy->dmgCombo1 = 10;
    // The factor multiplies the damage and is read with each blow. For 1.25 the product 12.5
    // becomes 12, not 13.
    for (auto [factor, expected] : {std::pair{1.0f, 10}, std::pair{1.5f, 15}, std::pair{1.25f, 12}}) {
        record->SetPercentUpNpc(factor);
        player->SetHP(1000);
        player->OnGetDame(HitDataIndexName::ATK_COMBO_NORMAL, 0.0f);
        EXPECT_EQ(1000 - player->HP(), expected) << factor;
    }
}

TEST_F(FighterHealthTest, DamageCountsForTheAttackerAndOnTheVictimsPanelOnly) {
    Fight("Corvin", "Talvok");
    enemy->OnGetDame(HitDataIndexName::ATK_COMBO_NORMAL, 0.0f);
    EXPECT_EQ(player->counterHitOpponent, 1);
    // The two counts are separate. The attacker's goes up with each blow, while the victim's needs
    // a panel on the victim and stays at 0 until Watch adds one.
    EXPECT_EQ(enemy->CounterHits(), 0); // no panel: no hit count
    auto seen = Watch(enemy);
    enemy->OnGetDame(HitDataIndexName::ATK_COMBO_NORMAL, 0.0f);
    enemy->OnGetDame(HitDataIndexName::NONE, 3.0f);
    EXPECT_EQ(player->counterHitOpponent, 3);
    // The panel was added after the first blow, so it counts two hits where the attacker has
    // three. The cinematic blow counts in both.
    EXPECT_EQ(seen->hits, (std::vector<int>{1, 2}));
}

TEST_F(FighterHealthTest, ForcingCountersRunOnlyForOrdinaryBlowsOnTheComputerWithALevelRecord) {
    Fight("Corvin", "Talvok");
    // The AI belongs to the computer fighter's own type, hence the cast from the common base.
    AIControl* ai = dynamic_cast<NpcControl*>(enemy)->aiControl.Get();
    ASSERT_NE(ai, nullptr);
    // With a maximum of 100 and blows of 10, each blow adds 0.1 to a counter, which keeps the
    // steps towards the limits easy to follow.
    enemy->maxHP = 100;
    player->dmgCombo1 = 10;
    enemy->SetHP(100);
    enemy->OnGetDame(HitDataIndexName::ATK_COMBO_NORMAL, 0.0f); // no level record
    EXPECT_EQ(enemy->counterPercentCanForceSkillNpc, 0.0f);
    EXPECT_EQ(enemy->counterPercentCanForceUltimateNpc, 0.0f);

    // The limits can be set in a running fight, as they are read with each blow: 0.25 for the
    // skill and 0.4 for the ultimate.
    Level(eBossType::None, 0.0f, 0.0f, 0.25f, 0.4f);
    enemy->OnGetDame(HitDataIndexName::NONE, 30.0f); // a cinematic's amount does not count
    EXPECT_EQ(enemy->counterPercentCanForceSkillNpc, 0.0f);
    enemy->SetHP(100);
    for (int i = 0; i < 2; ++i) enemy->OnGetDame(HitDataIndexName::ATK_COMBO_NORMAL, 0.0f);
    // Two blows give 0.2, still under the skill's limit of 0.25. The third gives 0.3, which raises
    // the flag and puts that counter back to zero.
    EXPECT_FLOAT_EQ(enemy->counterPercentCanForceSkillNpc, 0.2f);
    EXPECT_FALSE(ai->canForceSkillMove);
    enemy->OnGetDame(HitDataIndexName::ATK_COMBO_NORMAL, 0.0f); // 30 % of its health: the skill is forced
    EXPECT_TRUE(ai->canForceSkillMove);
    EXPECT_EQ(enemy->counterPercentCanForceSkillNpc, 0.0f);
    // The two counters run side by side. The ultimate's stands at 0.3 after three blows and needs
    // a fourth to reach 0.4.
    EXPECT_FALSE(ai->canForceUltimateMove);
    enemy->OnGetDame(HitDataIndexName::ATK_COMBO_NORMAL, 0.0f); // 40 %: the ultimate too
    EXPECT_TRUE(ai->canForceUltimateMove);
    // A forced flag stops its counter until the AI clears it.
    enemy->OnGetDame(HitDataIndexName::ATK_COMBO_NORMAL, 0.0f);
    EXPECT_EQ(enemy->counterPercentCanForceUltimateNpc, 0.0f);
    EXPECT_EQ(enemy->counterPercentCanForceSkillNpc, 0.0f);

    // The player's damage never counts, nor does the battle tutorial's.
    record->SetStepTutorialBattle(0);
    // The raised flag would hold the counter at zero by itself. It is cleared so that the tutorial
    // is the only reason left for it not to move.
    ai->canForceSkillMove = false;
    enemy->OnGetDame(HitDataIndexName::ATK_COMBO_NORMAL, 0.0f);
    EXPECT_EQ(enemy->counterPercentCanForceSkillNpc, 0.0f);
}

// ---- boosters ----------------------------------------------------------------------------------------------------

TEST_F(FighterHealthTest, TheHealthBoosterAddsItsShareAndReportsOnceToNearest) {
    Fight("Corvin", "Talvok");
    auto seen = Watch(player);
    GlobalInfo::percentBoosterHp = 0.25f;
    rewards->boosters[0] = true;
    // Kept before the boost, since the share is taken of the maximum and the maximum is also the
    // base of the percentage below.
    const int maxHP = player->maxHP;
    player->UpdateBoosterStat();
    // The gain is added to full health and not cut off: 1000 with a share of 0.25 gives 1250, and
    // the panel shows 125 percent.
    EXPECT_EQ(player->HP(), maxHP + engine::RoundToInt(0.25 * maxHP)); // above the maximum
    ASSERT_FALSE(seen->hp.empty());
    EXPECT_EQ(seen->hp.front().second, engine::RoundToInt(100.0 * player->HP() / maxHP));
}

TEST_F(FighterHealthTest, EnergyStartsEmptyFullFromTheBoosterAndAtFiftyInTheTutorial) {
    Fight("Corvin", "Talvok");
    player->UpdateBoosterStat();
    EXPECT_EQ(player->MP(), 0.0f);
    rewards->boosters[2] = true;
    const float share = ConfigDataManager::configBooster->records[2].arrayAmountPercent.front();
    player->UpdateBoosterStat();
    // The share is capped at 1, so a larger one in the table fills the energy and no more.
    EXPECT_FLOAT_EQ(player->MP(), std::min(share, 1.0f) * player->maxMP);
    // The energy booster is still on at this point, so the result of 50 shows that the tutorial's
    // fixed amount takes its place.
    record->SetStepTutorialBattle(0);
    player->UpdateBoosterStat();
    EXPECT_EQ(player->MP(), 50.0f);
}

TEST_F(FighterHealthTest, TheOpponentHealthBoosterChangesTheOpponentsHealthByItsShare) {
    Fight("Corvin", "Talvok");
    rewards->boosters[3] = true;
    const float a = ConfigDataManager::configBooster->records[3].arrayAmountPercent.front();
    // The update is called on the player, yet this booster changes the health of its opponent.
    player->UpdateBoosterStat();
    // The share is added with its sign. A share of -0.2 on a maximum of 1000 would leave 800, and
    // the maximum itself does not change.
    EXPECT_EQ(enemy->HP(), engine::RoundToInt(static_cast<double>(a) * enemy->maxHP + enemy->maxHP));
    EXPECT_LT(enemy->HP(), enemy->maxHP); // the content's share lowers it
}

} // namespace
} // namespace fighttest
