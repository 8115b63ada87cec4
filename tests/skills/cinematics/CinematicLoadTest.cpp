// The cinematics' warm-ups through a real battle load (real map scene, real fighters and templates): the ad
// cinematic of the player, then the player's own, then the computer's, a frame apart, each back in its pool
// with its clips collected; a cinematic both fighters share warmed once; in a big-boss battle the boss
// cinematics built before the warm-ups, no computer warm-up and no clips.
#include <map>
#include <string>
#include <type_traits>

#include "data/tables/ConfigShowNpcOnMatch.h"
#include "engine/core/Engine.h"
#include "fight/arena/ArenaTestEnv.h"
#include "skills/BaseCutSceneBoss.h"
#include "skills/CharacterUltimateAdsCutSceneTimeLineState.h"
#include "skills/CharacterUltimateCutSceneState.h"
#include "skills/cinematics/BaseSkillCutSceneTimeLine.h"

// State 11 is declared for the state numbering only; no fighter builds it.
static_assert(std::is_base_of_v<BasicState, CharacterUltimateCutSceneState>);

namespace fighttest {
namespace {

class CinematicLoadTest : public ArenaTest {
protected:
    // Frame (counted from the load's start) of each warm-up's take from the pool and of its clips landing.
    struct Marks {
        std::map<std::string, int> taken;
        std::map<std::string, int> filled;
        std::map<std::string, int> bossBuilt; // big-boss cinematic (pool name) -> first frame with its models
    };

    // Runs the load and the warm-ups after it, frame by frame, writing down when each step is seen.
    Marks LoadAndWatch(BattleManager* battle, int frames = 30) {
        Marks m;
        engine::Task<void> task = battle->LoadBattle();
        for (int frame = 1; frame <= frames; ++frame) {
            Frames(1);
            auto note = [&](const std::string& key, CharacterUltimateCutSceneTimeLineState* s) {
                if (s == nullptr) return;
                if (s->ultimateCutSceneData && m.taken.count(key) == 0) m.taken[key] = frame;
                if (!s->listAnimPlayble.empty() && m.filled.count(key) == 0) m.filled[key] = frame;
            };
            if (BaseCharacter* p = battle->PlayerCharacter.Get()) {
                note("player 13", p->ultimateAdsCutSceneTimeLineState.get());
                note("player 12", p->ultimateCutSceneTimeLineState.get());
            }
            if (BaseCharacter* e = battle->EnemyCharacter.Get()) note("computer 12", e->ultimateCutSceneTimeLineState.get());
            for (BaseCutSceneBoss* boss : engine::Engine::I().FindObjectsOfType<BaseCutSceneBoss>(true))
                if (IsCopy(*boss) && boss->playerPrefab && boss->opponentPrefab && m.bossBuilt.count(boss->Name()) == 0)
                    m.bossBuilt[boss->Name()] = frame;
        }
        EXPECT_TRUE(task.IsCompleted());
        EXPECT_EQ(battle->LoadStatus(), eBattleLoadStatus::Loaded) << battle->LoadError();
        return m;
    }

    // A pool's copy, not the template it was made from (templates sit on the inactive shelf).
    static bool IsCopy(const engine::Component& c) { return c.Name().ends_with("(Clone)"); }

    static bool InPool(const CharacterUltimateCutSceneTimeLineState& s) {
        return s.ultimateCutSceneData && !s.ultimateCutSceneData->GetGameObject()->ActiveSelf();
    }
};

TEST_F(CinematicLoadTest, TheLoadWarmsTheAdThenThePlayersThenTheComputersCinematicAFrameApart) {
    FightStage::UseHeroes("Viridor", "Siegewright");
    BattleManager* battle = LoadMap(1);
    ASSERT_NE(battle, nullptr);
    const Marks m = LoadAndWatch(battle);
    ASSERT_EQ(m.taken.size(), 3u);
    EXPECT_EQ(m.taken.at("player 12"), m.taken.at("player 13") + 1);
    EXPECT_EQ(m.taken.at("computer 12"), m.taken.at("player 12") + 1);
    // Own cinematics: taken, played the next frame, renderers warmed, stopped, clips collected a frame apart.
    ASSERT_EQ(m.filled.size(), 3u);
    EXPECT_EQ(m.filled.at("player 12") - m.taken.at("player 12"), 4);
    EXPECT_EQ(m.filled.at("computer 12") - m.taken.at("computer 12"), 4);
    // The ad cinematic plays nothing: its clips come at the end of the frame after its take.
    EXPECT_LE(m.filled.at("player 13") - m.taken.at("player 13"), 1);
    EXPECT_TRUE(m.bossBuilt.empty());

    BaseCharacter* player = battle->PlayerCharacter.Get();
    BaseCharacter* computer = battle->EnemyCharacter.Get();
    for (CharacterUltimateCutSceneTimeLineState* s :
         {static_cast<CharacterUltimateCutSceneTimeLineState*>(player->ultimateAdsCutSceneTimeLineState.get()),
          player->ultimateCutSceneTimeLineState.get(), computer->ultimateCutSceneTimeLineState.get()}) {
        EXPECT_TRUE(InPool(*s)) << static_cast<int>(s->ID());
        EXPECT_FALSE(s->ultimateCutSceneData->_isPlay);
    }
    EXPECT_NE(player->ultimateCutSceneTimeLineState->ultimateCutSceneData.Get(),
              computer->ultimateCutSceneTimeLineState->ultimateCutSceneData.Get());
    // The player's cinematic has the real opponent's model and idle clip.
    BaseSkillCutSceneTimeLine* own = player->ultimateCutSceneTimeLineState->ultimateCutSceneData.Get();
    ASSERT_TRUE(own->opponentPrefab);
    const std::string idle = Cinematic::IdleClipOf(computer->animator.Get(), computer->nameAnimIdle);
    ASSERT_FALSE(idle.empty());
    int idleClips = 0;
    for (const CinematicClipRef& ref : player->ultimateCutSceneTimeLineState->listAnimPlayble) {
        const engine::TimelineClip* clip = ref.Get();
        ASSERT_NE(clip, nullptr);
        if (clip->name != BaseSkillCutSceneTimeLine::ClipIdleOpponent) continue;
        ++idleClips;
        EXPECT_EQ(clip->clip, idle);
    }
    EXPECT_GE(idleClips, 1);
    EXPECT_FALSE(BattleManager::isInCutSceneUltimate);

    // Played: the attacker model plays the hero's own cinematic clip (no state of the model names it), the
    // victim model the computer's idle, each with no warning.
    player->SetIsPause(false);
    computer->SetIsPause(false);
    player->SetMP(player->maxMP);
    // Its length is the timeline file's (read when the cinematic was made) + 0.015 s.
    EXPECT_NEAR(own->_duraitonEndSkill, 4.015, 1e-9);
    const float hpBefore = computer->HP();
    engine::LogCapture log;
    player->ChangeState(player->ultimateCutSceneTimeLineState.get(), false);
    ASSERT_TRUE(own->_isPlay);
    Frames(6);
    engine::Animator* attackerModel = Cinematic::FirstAnimator(own->posPlayer.Get());
    ASSERT_NE(attackerModel, nullptr);
    EXPECT_EQ(attackerModel->CurrentClipName(), "Viridor_ultimate_01");
    ASSERT_TRUE(own->animCharOpponent);
    EXPECT_EQ(own->animCharOpponent->CurrentClipName(), idle);
    EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
    // It plays to its end: the first frame reaching 4.015 s (frame 241 of 1/60 s), every hit landed.
    int frames = 6;
    while (own->_isPlay && frames < 400) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 241);
    EXPECT_EQ(static_cast<float>(own->_counterHit), own->_totalHits);
    EXPECT_GT(own->_totalHits, 2.0f);
    EXPECT_LT(computer->HP(), hpBefore);
    EXPECT_EQ(player->stateID(), StateID::IdleStateID);
}

TEST_F(CinematicLoadTest, ACinematicBothFightersHaveIsWarmedOnceByThePlayer) {
    // A boss level of the story: the full-set material check runs at the last slot.
    ConfigShowNpcOnMatchRecord level;
    level.bossType = eBossType::Boss;
    GlobalInfo::currentConfigShowNpc = std::make_shared<ConfigShowNpcOnMatchRecord>(level);
    GameData::I()->SetStoryModeProgress(3);
    ASSERT_TRUE(GlobalInfo::canShowEffectBoss());
    FightStage::UseHeroes("Stretcho", "Stretcho");
    BattleManager* battle = LoadMap(2);
    ASSERT_NE(battle, nullptr);
    const Marks m = LoadAndWatch(battle);
    EXPECT_EQ(m.taken.count("computer 12"), 0u);
    ASSERT_EQ(m.taken.count("player 12"), 1u);
    const auto& mine = *battle->PlayerCharacter->ultimateCutSceneTimeLineState;
    const auto& theirs = *battle->EnemyCharacter->ultimateCutSceneTimeLineState;
    ASSERT_FALSE(mine.listAnimPlayble.empty());
    ASSERT_EQ(theirs.listAnimPlayble.size(), mine.listAnimPlayble.size());
    for (size_t i = 0; i < mine.listAnimPlayble.size(); ++i)
        EXPECT_EQ(theirs.listAnimPlayble[i].Get(), mine.listAnimPlayble[i].Get());
    EXPECT_TRUE(mine.canShowEffectBoss);
    EXPECT_TRUE(theirs.canShowEffectBoss);
}

TEST_F(CinematicLoadTest, ABigBossLoadBuildsTheBossCinematicsFirstAndCollectsNoClips) {
    FightStage::UseHeroes("Grinner", "Tarrax");
    GlobalInfo::canShowBigBoss = true;
    const auto& bosses = ConfigDataManager::configBigBossInfo->records;
    ASSERT_GE(bosses.size(), 2u);
    GlobalInfo::currentBigBoss = std::make_shared<ConfigBigBossInfoRecord>(bosses.back());
    BattleManager* battle = LoadMap(4);
    ASSERT_NE(battle, nullptr);
    const Marks m = LoadAndWatch(battle);
    ASSERT_EQ(m.bossBuilt.size(), 2u);
    ASSERT_EQ(m.taken.count("player 13"), 1u);
    ASSERT_EQ(m.taken.count("player 12"), 1u);
    for (const auto& [pool, frame] : m.bossBuilt) EXPECT_LT(frame, m.taken.at("player 13")) << pool;
    EXPECT_EQ(m.taken.at("player 12"), m.taken.at("player 13") + 1);
    EXPECT_EQ(m.taken.count("computer 12"), 0u);
    EXPECT_TRUE(m.filled.empty());
    // The ad cinematic of a big-boss battle, the boss model in its skin; each boss cinematic shows this boss's
    // effect alone.
    const auto& ad = *battle->PlayerCharacter->ultimateAdsCutSceneTimeLineState;
    ASSERT_TRUE(ad.ultimateCutSceneData);
    EXPECT_EQ(ad.ultimateCutSceneData->Name().rfind("Cutscene_Ads_SatteliteBoss", 0), 0u) << ad.ultimateCutSceneData->Name();
    EXPECT_TRUE(InPool(ad));
    for (BaseCutSceneBoss* boss : engine::Engine::I().FindObjectsOfType<BaseCutSceneBoss>(true)) {
        if (!IsCopy(*boss)) continue;
        EXPECT_FALSE(boss->GetGameObject()->ActiveSelf()) << boss->Name();
        int shown = 0;
        for (const VFX_Data& vfx : boss->listVFX) {
            if (!vfx.objVFX || !vfx.objVFX->ActiveSelf()) continue;
            ++shown;
            EXPECT_EQ(vfx.nameBigBoss, bosses.back().nameBigBoss) << boss->Name();
        }
        EXPECT_EQ(shown, 1) << boss->Name();
    }
}

} // namespace
} // namespace fighttest
