// The battle-wide values the fighters share: the pools a fighter needs, the backdrop switch, the instance.
#include "fight/FightTestEnv.h"

#include <algorithm>

#include "fight/BattleMenu.h"
#include "framework/pool/PoolManager.h"
#include "skills/BaseSkill.h"

namespace fighttest {
namespace {

// Checks BattleManager's static helpers and shared fields against real fighters. Tests that call
// Fight() get player, enemy and stage from the fixture with both fighters still frozen, then read
// the pool lists, events or bindings which that set-up leaves behind. The skill test builds its
// phases by hand and needs no stage. Has() answers only whether a pool name occurs, so checks on
// order look at positions in the list.
class BattleManagerTest : public FightTest {
protected:
    static bool Has(const std::vector<KFramework::IntPoolData>& list, const std::string& name) {
        return std::any_of(list.begin(), list.end(), [&](const auto& d) { return d.namePoolObject == name; });
    }
};

TEST_F(BattleManagerTest, AFightersPoolsCoverItsHitEffectsTrailsSkillsAndBlockFlash) {
    Fight("Corvin", "Rivetor");
    const auto corvin = BattleManager::GetIntPoolDatas(*player);
    EXPECT_TRUE(Has(corvin, "normalHitEffect"));
    EXPECT_TRUE(Has(corvin, "hardHitEffect"));
    EXPECT_TRUE(Has(corvin, "Corvin_FinisherTrail"));
    EXPECT_TRUE(Has(corvin, "CorvinSkill"));
    EXPECT_TRUE(Has(corvin, "CorvinUltimate"));
    EXPECT_TRUE(Has(corvin, "blockEffect"));
    const auto rivetor = BattleManager::GetIntPoolDatas(*enemy);
    EXPECT_TRUE(Has(rivetor, "Rivetor_Hit_05")); // its bullet move
    // The order: moves first, the block flash last.
    EXPECT_EQ(corvin.back().namePoolObject, "blockEffect");
    EXPECT_EQ(corvin.front().namePoolObject, "normalHitEffect");
}

TEST_F(BattleManagerTest, ASkillsPhasesGiveTheirPoolsOnlyWithHitEvents) {
    BaseSkill skill;
    AnimationInfo noHits;
    // This phase names an effect but holds no hit event, so its pool must not reach the list.
    noHits.arrayEffectDatas.push_back(EffectData{{"OnlyEffect", nullptr, 1}, {}, {}});
    AnimationInfo hits;
    HitEvent e;
    e.effectHitData.intPoolData.namePoolObject = "SparkOfHit";
    hits.arrayHitEvents.push_back(e);
    hits.arrayEffectDatas.push_back(EffectData{{"EffectOfHit", nullptr, 1}, {}, {}});
    skill.listAnimationInfo = {noHits, hits};
    std::vector<KFramework::IntPoolData> list;
    BattleManager::AddPoolDataSkill(list, skill);
    // Three pool names go in and two come out: noHits adds nothing, and in hits the event's own
    // pool comes before the phase's effect.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].namePoolObject, "SparkOfHit");
    EXPECT_EQ(list[1].namePoolObject, "EffectOfHit");
}

TEST_F(BattleManagerTest, TheBackdropSwitchTellsTheFightersSide) {
    Fight("Corvin", "Talvok");
    int p1 = 0, p2 = 0;
    BattleMenu::EventUpdateBlackSceenP1.Add([&](glm::vec4, bool, engine::Transform*) { ++p1; });
    BattleMenu::EventUpdateBlackSceenP2.Add([&](glm::vec4, bool, engine::Transform*) { ++p2; });
    // The fighter passed in selects the side. After this first call only the P2 flag may be set;
    // the call for player then raises P1, so each counter ends at 1.
    BattleManager::OpenOrHideUltimateBg(enemy, glm::vec4(1), true);
    EXPECT_TRUE(BattleMenu::IsUltimateP2);
    EXPECT_FALSE(BattleMenu::IsUltimateP1);
    BattleManager::OpenOrHideUltimateBg(player, glm::vec4(1), true);
    EXPECT_TRUE(BattleMenu::IsUltimateP1);
    EXPECT_EQ(p1, 1);
    EXPECT_EQ(p2, 1);
}

TEST_F(BattleManagerTest, TheStageLeavesBothFightersBoundFrozenAndItsFloorUnderTheShadows) {
    Fight("Corvin", "Talvok");
    EXPECT_EQ(BattleManager::I(), stage->Battle());
    EXPECT_EQ(stage->Battle()->PlayerCharacter.Get(), player);
    EXPECT_EQ(stage->Battle()->EnemyCharacter.Get(), enemy);
    EXPECT_EQ(player->_opponent.Get(), enemy);
    EXPECT_EQ(enemy->_opponent.Get(), player);
    EXPECT_FLOAT_EQ(stage->Battle()->MapBound.Min().y, 0.0f);
    // Pools are looked up by CharacterId, so both fighters need their own id mapped.
    EXPECT_TRUE(KFramework::PoolManager::I()->IsMapped(player->CharacterId));
    EXPECT_TRUE(KFramework::PoolManager::I()->IsMapped(enemy->CharacterId));
}

} // namespace
} // namespace fighttest
