// The cinematic ultimate states: the entry's order and cost, the gates of 12 and 13, a dead opponent at
// entry, the fighters given back at the end, the warm-up (shared, big boss, facing left) and the models each
// side's cinematic shows.
#include "skills/cinematics/CinematicTestEnv.h"

#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "engine/data/Template.h"
#include "fight/BattleManager.h"
#include "fight/BattleMenu.h"
#include "fight/ai/AIControl.h"
#include "skills/CharacterUltimateAdsCutSceneTimeLineState.h"
#include "skills/CharacterUltimateCutSceneTimeLineState.h"
#include "skills/SkillReport.h"

namespace cinematictest {
namespace {

// Both fighters stand on the ground line two units either side of the centre, the player on the
// left, and two frames run before a test body starts. Cinematics are not part of the set-up: a
// test hands them out with GiveCinematic, and fills a state's clip list with WarmUp where it needs
// one.
class CinematicStateTest : public CinematicTest {
protected:
    void SetUp() override {
        CinematicTest::SetUp();
        Fight("Bramblejack", "Kestra", -2.0f, 2.0f);
        Release();
        Frames(2);
    }
    // A cinematic pool named `pool` under the fighter, named by its state 12 (or 13).
    void GiveCinematic(BaseCharacter* f, const std::string& pool, bool ads = false, bool withModel = false) {
        // Only the length and the events of the spec are used here: a timeline of 1.0 with a
        // single hit check at 0.1. The remaining fields keep their defaults and are not read by
        // the builder below.
        CinematicSpec spec;
        spec.events = {CutEvent(0.1f, {A::eventCheckHit}, 1)};
        spec.duration = 1.0;
        // The template is made once per pool name and then reused, so two fighters given "Cine"
        // get separate pools cut from one template. That is what makes it the same cinematic for
        // both. `withModel` counts only on the first call for a name.
        if (mTemplates.count(pool) == 0) {
            // The builder takes its values by copy, so it stays valid whenever the template runs
            // it, even after this function has returned.
            KFramework::PooledObject* templ = KFramework::PooledObject::MakeTemplate(pool, [spec, withModel](engine::GameObject& g) {
                auto* director = g.AddComponent<engine::TimelinePlayer>();
                director->asset.duration = spec.duration;
                engine::TimelineTrack enemyTrack;
                enemyTrack.type = engine::TimelineTrackType::Animation;
                enemyTrack.name = BaseSkillCutSceneTimeLine::OutputEnemy;
                // Idle_Opponent covers 0 to 0.5 and Beaten 0.5 to 1.0, which fills the timeline.
                // The "template_" names mark clips nobody has replaced, and the tests rely on this
                // order: index 0 is the idle, index 1 the beaten clip.
                for (const char* name : {"Idle_Opponent", "Beaten"}) {
                    engine::TimelineClip clip;
                    clip.name = name;
                    clip.clip = std::string("template_") + name;
                    clip.duration = 0.5;
                    clip.start = clip.name == "Beaten" ? 0.5 : 0.0;
                    enemyTrack.clips.push_back(clip);
                }
                director->asset.tracks.push_back(enemyTrack);
                auto* c = g.AddComponent<ProbeCinematic>();
                c->playableDirector.Reset(director);
                c->cutSceneTimeLineData.arrayEventAction = spec.events;
                c->posPlayer.Reset(engine::GameObject::Create("PosPlayer", &g));
                c->posOpponent.Reset(engine::GameObject::Create("PosOpponent", &g));
                c->effects.Reset(engine::GameObject::Create("Effects", &g));
                // Only the player's slot gets a model here. If the prefab cannot be loaded,
                // `skinMappingPlayer` stays unset and the material test stops at its own
                // assertion.
                if (withModel) {
                    auto templ = engine::Template::Load(ConfigDataManager::CharacterPrefabPath("Char_Empty"));
                    engine::GameObject* model = templ ? templ->Instantiate(c->posPlayer.Get()) : nullptr;
                    if (model) c->skinMappingPlayer.Reset(model->GetComponentInChildren<SkinMapping>(true));
                }
            });
            mTemplates[pool] = templ;
        }
        // The pool data serves twice: it registers the pool under this fighter, and it is stored
        // in the field the state is named from, state 13's when `ads` is set and state 12's
        // otherwise.
        const KFramework::IntPoolData data(pool, mTemplates[pool], 1);
        AddPool(f, data);
        (ads ? f->ultimateAdsCutSceneTimeLineData : f->ultimateCutSceneTimeLineData) = data;
    }
    // Runs a state's warm-up on the battle manager until it ends.
    void WarmUp(CharacterUltimateCutSceneTimeLineState* state) {
        // The routine runs on the battle manager and moves on only as frames pass, so it gets up
        // to ten of them. One that ends at once costs no frame.
        engine::RoutineHandle h = stage->Battle()->StartCoroutine(state->AddListAnimPlayable());
        for (int i = 0; i < 10 && h.IsRunning(); ++i) Frames(1);
        // A failed ASSERT leaves only this helper, not the test that called it, so callers still
        // check the clip list for themselves.
        ASSERT_FALSE(h.IsRunning());
    }
    float Cost(BaseCharacter* f) const { return static_cast<float>(f->powerInfo->UltimateMoveCost); }
};

// The order inside the entry cannot be seen once ChangeState returns, so a listener on the fog
// event takes a snapshot halfway. What the snapshot shows as done came before the fog went off,
// and what it shows as not done came after.
TEST_F(CinematicStateTest, EntryTakesTheViewInOrderThenTheEndGivesTheFightersBack) {
    GiveCinematic(player, "Cine");
    ASSERT_GT(Cost(player), 0.0f);
    // The 7 on top of the price is what must remain, so finding exactly 7 proves that the full
    // cost was taken once, whatever this hero's cost is.
    player->SetMP(Cost(player) + 7.0f);
    // Each starting value is one the checks below reject: -1 energy, Idle, scale -1 and a running
    // cutscene. If the event never fires, the test fails instead of passing on defaults.
    struct AtFogOff {
        float mp = -1.0f;
        StateID enemyState = StateID::IdleStateID;
        float playerScale = -1.0f;
        bool inCutScene = true;
    } seen;
    const int id = BattleMenu::EventUltimateCutSceneFog.Add([&](bool on) {
        // The event carries both on and off; only the off call is sampled.
        if (on) return;
        seen = {player->MP(), enemy->stateID(), player->GetTransform().LocalScale().x, BattleManager::isInCutSceneUltimate};
    });
    auto* state = player->ultimateCutSceneTimeLineState.get();
    ASSERT_TRUE(state->CanEnterState());
    player->ChangeState(state, false);
    // The listener writes to the local `seen` by reference, so it has to be gone before this test
    // returns.
    BattleMenu::EventUltimateCutSceneFog.Remove(id);
    // Paid (4) and the opponent parked (7) before the fog goes off (10); hidden (11) and flagged (15) after.
    EXPECT_FLOAT_EQ(seen.mp, 7.0f);
    EXPECT_EQ(seen.enemyState, StateID::NullStateID);
    EXPECT_FLOAT_EQ(seen.playerScale, 1.0f);
    EXPECT_FALSE(seen.inCutScene);
    EXPECT_TRUE(BattleManager::isInCutSceneUltimate);
    // Hiding is done by scale 0 and freezing by a static body, for the attacker as well as the
    // victim. Both are undone at the end, which the second loop checks.
    for (BaseCharacter* f : {player, enemy}) {
        EXPECT_EQ(f->GetTransform().LocalScale(), glm::vec3(0.0f));
        EXPECT_EQ(f->physicHandler->rigidBody->BodyType(), engine::RigidbodyType2D::Static);
    }
    BaseSkillCutSceneTimeLine* cine = state->ultimateCutSceneData.Get();
    ASSERT_NE(cine, nullptr);
    EXPECT_TRUE(cine->_isPlay);
    EXPECT_FALSE(state->endSkill);
    EXPECT_EQ(player->stateID(), StateID::UltimateCutSceneTimeLineStateID);

    // A timeline of one second takes about 60 frames of 1/60 s, so 200 leaves ample room while
    // still stopping a cinematic that never ends.
    ASSERT_TRUE(Until([&] { return !cine->_isPlay; }, 200));
    EXPECT_EQ(player->stateID(), StateID::IdleStateID);
    EXPECT_TRUE(state->endSkill);
    EXPECT_FALSE(BattleManager::isInCutSceneUltimate);
    for (BaseCharacter* f : {player, enemy}) {
        EXPECT_EQ(f->GetTransform().LocalScale(), glm::vec3(1.0f));
        EXPECT_EQ(f->physicHandler->rigidBody->BodyType(), engine::RigidbodyType2D::Dynamic);
    }
    EXPECT_NE(enemy->stateID(), StateID::NullStateID) << "the victim wakes or idles";
}

TEST_F(CinematicStateTest, TheButtonNeedsTheEnergyTheAdStateOnlyThatNonePlays) {
    GiveCinematic(player, "Cine");
    GiveCinematic(player, "CineAds", true);
    // One point short of the price is the closest miss, so the gate is tested at its edge. The tap
    // goes through the input path, not straight to ChangeState.
    player->SetMP(Cost(player) - 1.0f);
    Script().Tap("ULTIMATE");
    Frames(1);
    EXPECT_EQ(player->stateID(), StateID::IdleStateID) << "no fallback to the in-fight ultimate";
    EXPECT_FLOAT_EQ(player->MP(), Cost(player) - 1.0f);

    // With no energy at all, the ad state must still be enterable, which shows that its gate does
    // not look at the cost.
    player->SetMP(0.0f);
    auto* ads = player->ultimateAdsCutSceneTimeLineState.get();
    EXPECT_TRUE(ads->CanEnterState());
    player->ChangeState(ads, false);
    EXPECT_EQ(player->stateID(), StateID::UltimateAdsCutSceneTimeLineStateID);
    EXPECT_FLOAT_EQ(player->MP(), 0.0f) << "the ad's cinematic costs nothing";
    EXPECT_TRUE(BattleManager::isInCutSceneUltimate);
    EXPECT_FALSE(ads->CanEnterState()) << "one cinematic at a time";
    ASSERT_TRUE(Until([&] { return player->stateID() == StateID::IdleStateID; }, 200));
    EXPECT_TRUE(ads->CanEnterState());
}

// Two clean runs must give no faults. Then two faults are provoked: one that clears itself when
// the cinematic ends, and one that stays because the victim is not restored.
TEST_F(CinematicStateTest, TheKitReportCountsEachCinematicWithItsCostAndWhatItsEndLeftWrong) {
    GiveCinematic(player, "Cine");
    GiveCinematic(player, "CineAds", true);
    SkillReport::Enable(true);
    // "P" is the key under which the moves and the JSON are looked up below.
    SkillReport::NameFighter(player, "P");
    struct Run {
        CharacterUltimateCutSceneTimeLineState* state;
        float energy;
    };
    // The first run starts with 5 above the price and must pay exactly the price. The second
    // starts with 3, so a payment of 0 means nothing was charged, not that nothing was there to
    // take.
    for (const Run& run : {Run{player->ultimateCutSceneTimeLineState.get(), Cost(player) + 5.0f},
                           Run{player->ultimateAdsCutSceneTimeLineState.get(), 3.0f}}) {
        player->SetMP(run.energy);
        SkillReport::BeforeFrame(player, enemy);
        player->ChangeState(run.state, false);
        ASSERT_TRUE(Until([&] { return player->stateID() == StateID::IdleStateID; }, 200));
        Frames(1);
    }
    EXPECT_EQ(SkillReport::CinematicFaults(), 0);
    const auto& moves = SkillReport::Moves().at("P");
    for (const char* pool : {"Cine", "CineAds"}) {
        ASSERT_EQ(moves.count(pool), 1u) << pool;
        EXPECT_EQ(moves.at(pool).starts, 1) << pool;
        EXPECT_EQ(moves.at(pool).endsByKit, 1) << pool;
    }
    const engine::Json paid = SkillReport::ToJson()["fighters"]["P"]["moves"];
    EXPECT_DOUBLE_EQ(paid["Cine"]["energy_paid"][0].get<double>(), Cost(player));
    EXPECT_DOUBLE_EQ(paid["CineAds"]["energy_paid"][1].get<double>(), 0.0);

    // A cinematic still playing, and an end that left the victim hidden and frozen, are both faults.
    player->SetMP(Cost(player));
    // A cinematic counts as a fault for as long as it plays, so the number goes to 1 here and back
    // to 0 once the player is idle again.
    player->ChangeState(player->ultimateCutSceneTimeLineState.get(), false);
    EXPECT_EQ(SkillReport::CinematicsPlaying(), 1);
    EXPECT_EQ(SkillReport::CinematicFaults(), 1);
    ASSERT_TRUE(Until([&] { return player->stateID() == StateID::IdleStateID; }, 200));
    EXPECT_EQ(SkillReport::CinematicFaults(), 0);
    // The end itself was clean, so the victim is shrunk by hand and the end is noted a second
    // time. The report judges the fighters as they stand at that call.
    enemy->GetTransform().SetLocalScale(glm::vec3(0.0f));
    SkillReport::NoteCinematicEnd(*player->ultimateCutSceneTimeLineState->ultimateCutSceneData);
    EXPECT_EQ(SkillReport::CinematicFaults(), 1);
    EXPECT_NE(SkillReport::ToJson()["cinematic_fault_lines"][0].get<std::string>().find("the victim is not at scale 1"),
              std::string::npos);
}

TEST_F(CinematicStateTest, ADeadOpponentAtEntryExitsAtOnceAndHidesNothing) {
    GiveCinematic(player, "Cine");
    player->SetMP(100.0f);
    enemy->OnDead();
    auto* state = player->ultimateCutSceneTimeLineState.get();
    // Cleared by hand so that the true value checked below can only come from this entry.
    state->endSkill = false;
    player->ChangeState(state, false);
    EXPECT_TRUE(state->endSkill);
    // The opponent's death is dealt with before the payment, the pool and the hiding, so energy,
    // cinematic and scales must all be untouched.
    EXPECT_FLOAT_EQ(player->MP(), 100.0f);
    EXPECT_FALSE(state->ultimateCutSceneData) << "no cinematic taken";
    EXPECT_FALSE(BattleManager::isInCutSceneUltimate);
    for (BaseCharacter* f : {player, enemy}) EXPECT_EQ(f->GetTransform().LocalScale(), glm::vec3(1.0f));
}

TEST_F(CinematicStateTest, WarmUpCollectsTheClipsAndTheSameCinematicIsWarmedOnceForBoth) {
    GiveCinematic(player, "Cine");
    GiveCinematic(enemy, "Cine");
    auto* mine = player->ultimateCutSceneTimeLineState.get();
    auto* theirs = enemy->ultimateCutSceneTimeLineState.get();
    // One warm-up must fill both states' lists: the opponent's already holds two clips before its
    // own warm-up has run.
    WarmUp(mine);
    ASSERT_EQ(mine->listAnimPlayble.size(), 2u);
    EXPECT_EQ(theirs->listAnimPlayble.size(), 2u) << "shared with the opponent's state";
    EXPECT_EQ(theirs->canShowEffectBoss, mine->canShowEffectBoss);
    WarmUp(theirs); // the computer's own warm-up ends at once
    // Still two and not four: a second warm-up must not add the same clips again.
    EXPECT_EQ(theirs->listAnimPlayble.size(), 2u);
    // The idle clip is the opponent's own, or the template's with a warning when it has none.
    const engine::TimelineClip* idle = mine->listAnimPlayble[0].Get();
    ASSERT_NE(idle, nullptr);
    const std::string own = Cinematic::IdleClipOf(enemy->animator.Get(), enemy->nameAnimIdle);
    EXPECT_EQ(idle->clip, own.empty() ? "template_Idle_Opponent" : own);
    EXPECT_FALSE(idle->clip.empty());
    // Only the idle clip is swapped for the opponent's own; the beaten clip keeps the name from
    // the template.
    EXPECT_EQ(mine->listAnimPlayble[1].Get()->clip, "template_Beaten");
}

TEST_F(CinematicStateTest, AnOpponentWithoutAMatchingIdleClipKeepsTheTemplatesClip) {
    GiveCinematic(player, "Cine");
    // No state of the model matches this name, which forces the fallback. The log capture has to
    // start before the warm-up, because the warning is written during it.
    enemy->nameAnimIdle = "Base Layer/no_such_idle";
    engine::LogCapture log;
    auto* state = player->ultimateCutSceneTimeLineState.get();
    WarmUp(state);
    ASSERT_FALSE(state->listAnimPlayble.empty());
    EXPECT_EQ(state->listAnimPlayble[0].Get()->clip, "template_Idle_Opponent");
    EXPECT_TRUE(log.Contains("keeps \"template_Idle_Opponent\""));
}

TEST_F(CinematicStateTest, FacingLeftMirrorsTheCinematicAndTurnsFootIkOff) {
    GiveCinematic(player, "Cine");
    auto* state = player->ultimateCutSceneTimeLineState.get();
    // The foot IK flags sit on the clips the warm-up collects. With an empty list the loops below
    // would check nothing, hence the assertion that follows.
    WarmUp(state);
    ASSERT_FALSE(state->listAnimPlayble.empty());
    // The player stands right of the opponent: it faces left at entry.
    PutAt(2.0f, -2.0f);
    player->SetMP(100.0f);
    player->ChangeState(state, false);
    ASSERT_TRUE(state->ultimateCutSceneData);
    EXPECT_LT(state->ultimateCutSceneData->GetTransform().LocalScale().x, 0.0f);
    for (const CinematicClipRef& ref : state->listAnimPlayble) EXPECT_FALSE(ref.Get()->applyFootIK);
    ASSERT_TRUE(Until([&] { return player->stateID() == StateID::IdleStateID; }, 200));
    // The second entry uses the same state and clips facing right, which proves that mirror and
    // foot IK are set anew on entry and do not stick from the run before.
    PutAt(-2.0f, 2.0f);
    player->ChangeState(state, false);
    EXPECT_GT(state->ultimateCutSceneData->GetTransform().LocalScale().x, 0.0f);
    for (const CinematicClipRef& ref : state->listAnimPlayble) EXPECT_TRUE(ref.Get()->applyFootIK);
    ASSERT_TRUE(Until([&] { return player->stateID() == StateID::IdleStateID; }, 200));
}

TEST_F(CinematicStateTest, TheComputersCinematicSwapsTheModelsAndRestartsItsAi) {
    // Two different pool names keep the cinematics distinct, so each state is warmed on its own
    // instead of sharing the player's clips.
    GiveCinematic(player, "CinePlayer", false, true);
    GiveCinematic(enemy, "CineNpc", false, true);
    auto* ai = enemy->GetComponent<AIControl>();
    ASSERT_NE(ai, nullptr);
    WarmUp(player->ultimateCutSceneTimeLineState.get());
    WarmUp(enemy->ultimateCutSceneTimeLineState.get());
    // The player's cinematic: its player model wears the player's own remembered materials.
    player->SetMP(100.0f);
    auto* mine = player->ultimateCutSceneTimeLineState.get();
    player->ChangeState(mine, false);
    ASSERT_TRUE(mine->ultimateCutSceneData && mine->ultimateCutSceneData->skinMappingPlayer);
    const SkinMapping* own = player->skinMapping.Get();
    const SkinMapping* shown = mine->ultimateCutSceneData->skinMappingPlayer.Get();
    ASSERT_EQ(own->listMatParts.size(), static_cast<size_t>(PartSlotCount));
    int compared = 0;
    for (int slot = 0; slot < PartSlotCount; ++slot) {
        const engine::SkinnedMeshRenderer* mesh = shown->arraySkinnedMeshParts[static_cast<size_t>(slot)].Get();
        // Slots with no mesh or no remembered material are skipped. The count of compared slots
        // must end above zero, or the loop could pass without comparing anything.
        if (mesh == nullptr || own->listMatParts[static_cast<size_t>(slot)].name.empty()) continue;
        EXPECT_EQ(mesh->material, own->listMatParts[static_cast<size_t>(slot)].name) << "slot " << slot;
        ++compared;
    }
    EXPECT_GT(compared, 0);
    ASSERT_TRUE(Until([&] { return player->stateID() == StateID::IdleStateID; }, 200));

    // The computer's: the opponent model (the player) wears the real player's remembered materials.
    enemy->SetMP(100.0f);
    // Both counters start away from zero, at 0.5 and 3, so the zeros at the end show a real reset.
    enemy->counterPercentCanForceUltimateNpc = 0.5f;
    ai->runingTimeCheckUseUltimate = 3.0f;
    auto* theirs = enemy->ultimateCutSceneTimeLineState.get();
    enemy->ChangeState(theirs, false);
    ASSERT_TRUE(theirs->ultimateCutSceneData && theirs->ultimateCutSceneData->skinMappingOpponent);
    EXPECT_EQ(enemy->counterInputUltimate, 1);
    // In the computer's cinematic the victim is the player, so this model is held against the same
    // `own` materials as before, not against the computer's.
    const SkinMapping* victim = theirs->ultimateCutSceneData->skinMappingOpponent.Get();
    compared = 0;
    for (int slot = 0; slot < PartSlotCount; ++slot) {
        const engine::SkinnedMeshRenderer* mesh = victim->arraySkinnedMeshParts[static_cast<size_t>(slot)].Get();
        if (mesh == nullptr || own->listMatParts[static_cast<size_t>(slot)].name.empty()) continue;
        EXPECT_EQ(mesh->material, own->listMatParts[static_cast<size_t>(slot)].name) << "slot " << slot;
        ++compared;
    }
    EXPECT_GT(compared, 0);
    // The wait is for leaving the cinematic, not for Idle, since any state that follows is
    // accepted for the computer.
    ASSERT_TRUE(Until([&] { return enemy->stateID() != StateID::UltimateCutSceneTimeLineStateID; }, 200));
    EXPECT_EQ(ai->runingTimeCheckUseUltimate, 0.0f);
    EXPECT_EQ(enemy->counterPercentCanForceUltimateNpc, 0.0f);
}

// The set-up calls CinematicTest's directly and skips the parent's, so the two-hero fight is never
// made and the boss fight takes its place. GiveCinematic and WarmUp are still inherited.
class CinematicBossStateTest : public CinematicStateTest {
protected:
    void SetUp() override {
        CinematicTest::SetUp();
        BossFight(0);
        Release();
        Frames(2);
    }
};

TEST_F(CinematicBossStateTest, NoClipsAreCollectedInABigBossBattle) {
    GiveCinematic(player, "Cine");
    auto* state = player->ultimateCutSceneTimeLineState.get();
    WarmUp(state);
    // The warm-up must finish and leave the list empty, and the entry below must then play to its
    // end without any collected clips.
    EXPECT_TRUE(state->listAnimPlayble.empty());
    player->SetMP(100.0f);
    player->ChangeState(state, false);
    ASSERT_TRUE(state->ultimateCutSceneData);
    EXPECT_TRUE(state->ultimateCutSceneData->_isPlay);
    ASSERT_TRUE(Until([&] { return player->stateID() == StateID::IdleStateID; }, 200));
    EXPECT_EQ(enemy->GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_FALSE(BattleManager::isInCutSceneUltimate);
}

} // namespace
} // namespace cinematictest
