// Building a fighter: the creation steps, the clip override pairs (its own slots, the opponent's reactions,
// the big boss's), facing and the attack direction, and the state machine's change rules.
#include "fight/FightTestEnv.h"

#include "data/tables/ConfigBigBossInfo.h"
#include "data/tables/GameLoadData.h"
#include "data/tables/TempAssets.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody2D.h"
#include "fight/character/NpcControl.h"
#include "framework/pool/PoolTemplates.h"

namespace fighttest {
namespace {

class FighterCreationTest : public FightTest {
protected:
    // Gives the name of the clip laid over a base clip. The tests read empty text as a slot
    // without a partner, which keeps playing its own clip.
    std::string Slot(BaseCharacter* f, const std::string& slot) { return f->clipOverrides.Get(slot); }
};

TEST_F(FighterCreationTest, CreationReadsTheBodyAndInitialisationFillsTheFighter) {
    // The first name becomes the player and the second the computer's fighter. Both are complete
    // when Fight returns, so the checks need no frames.
    Fight("Corvin", "Talvok");
    EXPECT_FALSE(player->isNpc);
    EXPECT_TRUE(enemy->isNpc);
    EXPECT_FALSE(enemy->isBigBoss);
    EXPECT_EQ(player->originalSizeBodyCollider, player->bodyCollider->size);
    const int playerLayer = engine::Layers::NameToLayer("PLAYER");
    const int none = engine::Layers::NameToLayer("NONE_OPPONENT");
    // The mask has one bit for each layer, at the position of the layer's number. Layers 8 and 12,
    // for example, would give 256 + 4096 = 4352.
    EXPECT_EQ(player->characterMask, (1u << playerLayer) | (1u << none));
    EXPECT_EQ(player->CharacterId, record->CurrentCharacter()->characterId());
    EXPECT_EQ(player->nameAnimIdle, "Corvin_idle");
    EXPECT_EQ(player->namePrefab, "Char_Empty");
    ASSERT_TRUE(player->model);
    EXPECT_EQ(player->model->Parent(), player->animatorHolder.Get());
    EXPECT_TRUE(player->KFE_Animator);
    EXPECT_TRUE(player->skinMapping);
    // One weight from the power data must reach both the physics handler and the rigid body, or
    // the two would move the fighter differently.
    EXPECT_EQ(player->physicHandler->weightCharacter, player->powerInfo->weightCharacter);
    EXPECT_EQ(player->physicHandler->rigidBody->Mass(), player->powerInfo->weightCharacter);
    EXPECT_NE(player->audioHandle->Find("walk"), nullptr);
    EXPECT_NE(player->audioHandle->Find("dead"), nullptr);
    // No cinematic ultimate is named; every player hero has the ultimate by ad.
    EXPECT_FALSE(player->ultimateCutSceneTimeLineData);
    ASSERT_TRUE(player->ultimateAdsCutSceneTimeLineData);
    EXPECT_EQ(player->ultimateAdsCutSceneTimeLineData->namePoolObject, "Cutscene_Ads_Sattelite");
    // Parked, then started: idle and frozen.
    EXPECT_EQ(player->stateID(), StateID::IdleStateID);
    // The fighter stays paused until Release is called, so tests that skip Release can change
    // values and states without the fight running on.
    EXPECT_TRUE(player->isPause());
}

TEST_F(FighterCreationTest, TheFightersOwnClipsFillItsSlotsByPosition) {
    Fight("Corvin", "Brawnox"); // a light hero with five steps and a heavy one with four
    EXPECT_EQ(Slot(player, "idle"), "Corvin_idle");
    EXPECT_EQ(Slot(player, "move_forward"), "Corvin_move_forward");
    EXPECT_EQ(Slot(player, "move_backward"), "Corvin_move_backward");
    EXPECT_EQ(Slot(player, "guard"), "Corvin_guard");
    // The slots count from 1 while the combo list counts from 0, so list entry 0 lands on
    // combat_01 and entry 4 on combat_05.
    for (int i = 1; i <= 5; ++i) {
        const std::string slot = "combat_0" + std::to_string(i);
        EXPECT_EQ(Slot(player, slot), "Corvin_combat_0" + std::to_string(i)) << slot;
    }
    EXPECT_EQ(Slot(enemy, "combat_04"), "Brawnox_combat_04");
    EXPECT_EQ(Slot(enemy, "combat_05"), ""); // no partner: the slot keeps its own clip
    EXPECT_EQ(player->atkComboState.size(), 5u);
    EXPECT_EQ(enemy->atkComboState.size(), 4u);
    // The mark follows the length of the hero's own list, not the number of slots: here the fourth
    // step is the final one although a fifth slot exists.
    EXPECT_TRUE(enemy->atkComboState.back()->isFinalCombat);
    EXPECT_FALSE(enemy->atkComboState.front()->isFinalCombat);
}

TEST_F(FighterCreationTest, ASixthComboStepIsSkippedWithAWarning) {
    // The hero must be edited before Fight, because the clips and combo steps are read while the
    // fighter is built.
    CharacterInfo& info = EditHero("Corvin");
    // The sixth step is a copy of the fifth, so it is valid in itself and its position is the sole
    // reason to skip it.
    info.listConfigCombat.push_back(info.listConfigCombat.back());
    // The capture has to exist before Fight, as the warning is written while the fighters are
    // being built.
    engine::LogCapture log;
    Fight("Corvin", "Talvok");
    EXPECT_TRUE(log.Contains("combo steps past the five slots are skipped"));
    EXPECT_EQ(Slot(player, "combat_05"), "Corvin_combat_05");
}

TEST_F(FighterCreationTest, EachSideGetsTheOthersReactionsOnEverySlotList) {
    Fight("Corvin", "Talvok");
    // The clip played when a fighter is struck belongs to the one who strikes. For i = 3 the
    // player's slot beaten_Hard_03 holds Talvok_hitted_Hard_03, and the enemy's holds
    // Corvin_hitted_Hard_03.
    for (int i = 1; i <= 7; ++i) {
        const std::string n = "0" + std::to_string(i);
        EXPECT_EQ(Slot(player, "beaten_Normal_" + n), "Talvok_hitted_Normal_" + n);
        EXPECT_EQ(Slot(player, "beaten_Hard_" + n), "Talvok_hitted_Hard_" + n);
        EXPECT_EQ(Slot(enemy, "beaten_Hard_" + n), "Corvin_hitted_Hard_" + n);
    }
    for (int i = 1; i <= 2; ++i) {
        const std::string n = "0" + std::to_string(i);
        // The slot is spelled with one l and the clip with two. Slots are found by their exact
        // text, so neither spelling can be changed alone.
        EXPECT_EQ(Slot(player, "beaten_Skil_" + n), "Talvok_hitted_Skill_" + n);
        EXPECT_EQ(Slot(player, "beaten_Ultimate_" + n), "Talvok_hitted_Ultimate_" + n);
        EXPECT_EQ(Slot(player, "wakeUp_" + n), "Talvok_wakeUp_" + n);
    }
    // The reaction timings read the clips through the overrides.
    EXPECT_GT(player->ClipLength("Talvok_hitted_Hard_06"), 0.0f);
    // The skill slots carry the skill's phases.
    EXPECT_EQ(Slot(player, "skil_01"), "Corvin_skill_01");
    EXPECT_EQ(Slot(player, "ultimate_01"), "Corvin_ultimate_01");
}

TEST_F(FighterCreationTest, ReactionListsLongerThanTheirSlotsAreCutWithAWarning) {
    // The surplus entry names the 01 clip on purpose. Had it landed on the last slot, the check of
    // beaten_Skil_02 would show it.
    EditHero("Talvok").listNameAnimHittedSkill.push_back("Talvok_hitted_Skill_01");
    engine::LogCapture log;
    Fight("Corvin", "Talvok");
    EXPECT_TRUE(log.Contains("skill reactions past the 2 slots are skipped"));
    EXPECT_EQ(Slot(player, "beaten_Skil_02"), "Talvok_hitted_Skill_02");
}

// The player's ad cinematic may name a custom reaction clip for its victim: only a computer opponent that is
// not a big boss takes it, onto the state the cinematic names.
TEST_F(FighterCreationTest, TheAdCinematicsCustomReactionGoesOnlyToAComputerOpponent) {
    struct Case {
        const char* name;
        bool bigBoss;
        const char* custom;
        const char* enemySlot; // what the computer fighter's "custom_01" plays
    };
    // The first case is the one that installs the clip. The second has no clip name and the third
    // has the wrong kind of opponent, so both must leave the slot empty.
    const Case cases[] = {
        {"a computer opponent", false, "Corvin_intro_01", "Corvin_intro_01"},
        {"an empty name", false, "", ""},
        {"a big boss", true, "Corvin_intro_01", ""},
    };
    // The cinematic files are edited in temporary assets, which leaves the shipped content
    // unchanged for other tests.
    TempAssets assets;
    assets.CopyFolders({"Audio", "Settings", "EffectHit"});
    const std::string files[] = {"UltimateCutSceneData/Cutscene_Ads_Sattelite.json",
                                 "UltimateCutSceneData/Cutscene_Ads_SatteliteBoss.json"};
    // The shipped texts are read once, before the loop, so that each case starts from the unedited
    // file and not from the edits of the case before it.
    const std::string shipped[] = {assets.Read(files[0]), assets.Read(files[1])};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag serves as the index: false is 0, the ordinary file, and true is 1, the boss
        // file.
        const std::string& file = files[c.bigBoss];
        std::string text = shipped[c.bigBoss];
        for (const auto& [field, value] : {std::pair<std::string, std::string>{"nameAnimCustom", c.custom},
                                           {"nameAnimCustomOriginal", "custom_01"}}) {
            // The edit works on plain text and needs the field to be present and empty in the
            // shipped file, written with exactly this spacing. The check below stops the test if
            // that changes, since replacing at npos would throw.
            const std::string empty = "\"" + field + "\": \"\"";
            ASSERT_NE(text.find(empty), std::string::npos) << field;
            text.replace(text.find(empty), empty.size(), "\"" + field + "\": \"" + value + "\"");
        }
        assets.Write(file, text);
        // The order matters: the file is written, the temporary assets are put to use, and then
        // the cached templates are dropped. Without the reset, a cinematic loaded for the previous
        // case could be used again.
        assets.Use();
        KFramework::PoolTemplates::ResetForTests();
        if (c.bigBoss) {
            // A big-boss battle never asks the boss; asked anyway it must refuse. (The player's reactions are
            // emptied first: the boss's clip library has none of them.)
            CharacterInfo& hero = EditHero("Corvin");
            for (auto* list : {&hero.listNameAnimHittedNormal, &hero.listNameAnimHittedHard, &hero.listNameAnimHittedSkill,
                               &hero.listNameAnimHittedUltimate, &hero.listNameAnimWakeUp})
                list->clear();
            BossFight(0);
            // Called by hand because the boss fight does not do it. This gives the boss the chance
            // to take the clip that it must refuse.
            enemy->SetAnimOverride();
        } else {
            Fight("Corvin", "Talvok");
        }
        // Both fighters load the same ad cinematic, yet the player never takes its victim's clip.
        ASSERT_TRUE(player->ultimateAdsCutSceneTimeLineData);
        ASSERT_TRUE(enemy->ultimateAdsCutSceneTimeLineData);
        EXPECT_EQ(Slot(enemy, "custom_01"), c.enemySlot);
        EXPECT_EQ(Slot(player, "custom_01"), "");
        EXPECT_EQ(Slot(enemy, "custom_02"), ""); // nothing else moved
        // One fixture serves all the cases, so the stage and then the boss globals are cleared
        // here. Otherwise the next case would be built with a big boss still set.
        stage.reset();
        GlobalInfo::canShowBigBoss = false;
        GlobalInfo::currentBigBoss.reset();
    }
}

TEST_F(FighterCreationTest, TheBigBossInstallsItsTableClipsBaseFirstThenItsMoves) {
    const auto& boss = *ConfigDataManager::configBigBossInfo;
    // Both boss globals must be set before the fighters are created, since creation takes the
    // boss's prefab, clips and health from them. The record is a copy, separate from the table's
    // own.
    GlobalInfo::canShowBigBoss = true;
    GlobalInfo::currentBigBoss = std::make_shared<ConfigBigBossInfoRecord>(boss.records.front());
    FightStage::UseHeroes("Corvin", "Talvok");
    stage = std::make_unique<FightStage>();
    player = stage->CreateFighter(FightStage::Player, "Corvin", -2.0f);
    enemy = stage->CreateFighter(FightStage::NpcBigBoss, "Talvok", 2.0f);
    // Binding comes last because it needs both fighters: each one takes its reactions from the
    // other.
    stage->Bind(player, enemy);
    EXPECT_TRUE(enemy->isBigBoss);
    // The boss is not one of the heroes, so it has no hero id and carries -1 instead.
    EXPECT_EQ(enemy->CharacterId, -1);
    EXPECT_EQ(enemy->namePrefab, boss.records.front().nameLinkBigBossPrefab);
    // Read after all the clips are installed. Together with the loop over the moves this shows
    // that no move has displaced a base clip with a different one.
    for (const BaseNameAnim& swap : boss.arrayNameAnimBase) EXPECT_EQ(Slot(enemy, swap.animBase), swap.animLink);
    // The sizes are compared first because the boss's first list of moves must have become the
    // current one as a whole, before its slots are checked one by one.
    ASSERT_EQ(GameLoadData::listCurrentConfigCombatBigBoss.size(), boss.listConfigCombatType01.size());
    for (const HitDataPtr& move : boss.listConfigCombatType01) EXPECT_EQ(Slot(enemy, move->nameAnimBase), move->nameAnim);
    // The player takes the boss's reactions.
    for (const BaseNameAnim& swap : boss.arrayNameAnimHittedHard) EXPECT_EQ(Slot(player, swap.animBase), swap.animLink);
    // Its cinematics and its own hit effect.
    ASSERT_TRUE(enemy->baseCutSceneBossIntro);
    ASSERT_TRUE(enemy->baseCutSceneBossDead);
    ASSERT_TRUE(enemy->effectHitBigBossData);
    EXPECT_EQ(enemy->effectHitBigBossData->intPoolData.namePoolObject, "NormalHitBossEffect1");
    EXPECT_EQ(enemy->effectHitBigBossData->offset, glm::vec3(-0.3f, 1.0f, 0.0f));
    EXPECT_EQ(enemy->maxHP, boss.records.front().hp);
    // The boss has no energy at all, so its maximum is zero and not merely its starting value.
    EXPECT_EQ(enemy->maxMP, 0.0f);
}

TEST_F(FighterCreationTest, AMissingNamedCinematicIsLoggedAndTheFighterHasNone) {
    // A missing cinematic is a soft failure: the fighter is still built and can fight, it just has
    // no such cinematic. The missing model in the next test stops the creation.
    EditHero("Corvin").nameLinkUltimateCutSceneTimeLineData = "Cutscene_NoSuchHero";
    engine::LogCapture log;
    Fight("Corvin", "Talvok");
    EXPECT_TRUE(log.Contains("UltimateCutSceneData/Cutscene_NoSuchHero is missing"));
    EXPECT_FALSE(player->ultimateCutSceneTimeLineData);
}

TEST_F(FighterCreationTest, AMissingModelStopsTheFighterWithAClearError) {
    EditHero("Corvin").linkCharacterPrefab = "NoSuchModel";
    FightStage::UseHeroes("Corvin", "Talvok");
    stage = std::make_unique<FightStage>();
    engine::LogCapture log;
    // The stage is built outside the try, so that only an error from CreateFighter can satisfy the
    // test. Without an error, FAIL ends the test at once.
    try {
        stage->CreateFighter(FightStage::Player, "Corvin", 0.0f);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        // The message must name the model, so that whoever reads it can find the faulty entry.
        EXPECT_NE(std::string(e.what()).find("NoSuchModel"), std::string::npos);
    }
}

// ---- facing and direction ----------------------------------------------------------------------------------------

TEST_F(FighterCreationTest, FightersTurnToEachOtherOnTheGroundOnly) {
    Fight("Corvin", "Talvok", 1.0f, -1.0f); // the player starts on the right
    Release();
    Frames(5);
    EXPECT_FALSE(player->isFacingRight);
    // Facing is shown by mirroring the body: the x scale is -1 when the fighter looks left.
    EXPECT_EQ(player->BodyTransform().LocalScale().x, -1.0f);
    EXPECT_TRUE(enemy->isFacingRight);
    // On the ground the direction is a level unit vector taken from the facing, so it has no
    // vertical part.
    EXPECT_EQ(player->GetAtkDirection(false), glm::vec2(-1.0f, 0.0f));
    EXPECT_EQ(enemy->GetAtkDirection(true), glm::vec2(1.0f, 0.0f));

    // In the air the facing stays until landing, and the attack points at the opponent.
    player->physicHandler->isGround = false;
    // Moves the opponent from the player's left to its right, so that the old facing and the real
    // direction disagree from here on.
    enemy->Trans().SetPosition(glm::vec3(3.0f, 0.0f, 0.0f));
    player->UpdateFacingEnemy();
    EXPECT_FALSE(player->isFacingRight);
    const glm::vec2 d = player->GetAtkDirection(false);
    // The player still faces left, yet the result is +1: in the air the direction comes from the
    // two positions. It is a computed vector, hence the small tolerance.
    EXPECT_NEAR(d.x, 1.0f, 1e-3f);
    // Two fighters at one point have no direction between them.
    enemy->Trans().SetPosition(player->Trans().Position());
    // The distance is zero here, and dividing by it would give values that are not numbers. The
    // result must be a plain zero vector.
    EXPECT_EQ(player->GetAtkDirection(false), glm::vec2(0.0f));
}

// ---- the state machine -------------------------------------------------------------------------------------------

TEST_F(FighterCreationTest, AKnockedOutFighterChangesStateOnlyWhenForced) {
    Fight("Corvin", "Talvok");
    // The fighter starts in idle, so it is first forced into another state. Otherwise a refused
    // change to idle could not be told from an accepted one.
    player->ChangeState(player->hittedState.get(), true);
    player->SetHP(0);
    player->ChangeState(player->idleState.get(), false);
    EXPECT_EQ(player->stateID(), StateID::HittedStateID);
    player->ChangeState(player->deadState.get(), true);
    EXPECT_EQ(player->currentState, player->deadState.get());
}

// A state that writes down its calls.
class RecordingState : public BasicState {
public:
    // The base class needs an id, so an existing one is borrowed. The overrides do not call the
    // base versions, so entering and leaving do nothing but add to the list.
    explicit RecordingState(BaseCharacter* p) : BasicState(p, StateID::CounterStateID) {}
    std::vector<std::string> calls;
    void EnterState() override { calls.push_back("enter"); }
    void ExitState() override { calls.push_back("exit"); }
};

TEST_F(FighterCreationTest, ReEnteringTheRunningStateExitsEntersAndRestartsItsClock) {
    Fight("Corvin", "Talvok");
    RecordingState state(player);
    player->ChangeState(&state, false);
    // Moves the clock away from zero, so that the reset on re-entry can be seen.
    state.runDeltalTime = 1.5f;
    player->ChangeState(&state, false);
    // The first change adds one enter. The second must not be ignored for being the same state: it
    // adds an exit and then another enter, in that order.
    EXPECT_EQ(state.calls, (std::vector<std::string>{"enter", "exit", "enter"}));
    EXPECT_EQ(state.runDeltalTime, 0.0f);
    player->ChangeState(player->idleState.get(), false); // leave before the state goes
}

TEST_F(FighterCreationTest, TheFightersStateClockCountsScaledTimeWhileReleased) {
    Fight("Corvin", "Talvok");
    Frames(10);
    EXPECT_EQ(player->currentState->runDeltalTime, 0.0f); // frozen
    Release();
    Frames(30);
    // Thirty frames at sixty to the second make 0.5 seconds. The ten frames before the release add
    // nothing.
    EXPECT_NEAR(player->currentState->runDeltalTime, 0.5f, 1e-4f);
    engine::Time::SetTimeScale(0.5);
    Frames(30);
    // At half speed the next thirty frames count for 0.25 seconds, so the clock goes from 0.5 to
    // 0.75.
    EXPECT_NEAR(player->currentState->runDeltalTime, 0.75f, 1e-4f);
    // The time scale is global, so it is put back for the tests that follow.
    engine::Time::SetTimeScale(1.0);
}

} // namespace
} // namespace fighttest
