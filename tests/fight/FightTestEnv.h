#pragma once
// Shared set-up of the fight tests: a fresh headless engine over a temporary folder with a fixed clock and a
// seeded generator, the real tables and templates, a new player record, a stage (floor, walls, camera, the
// battle screen's stand-in) and recording doubles of the rewards side. Fight() builds two fighters of given
// heroes the way a loader does and leaves them frozen; Release() lets them go. The computer fighter's AI is
// switched off (it stands, its plain controller unfilled) unless a test sets enemyThinks; BossFight() builds
// a big-boss battle against one of the table's bosses.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "data/tables/GameLoadData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/LayerSettings.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/Camera.h"
#include "fight/BattleManager.h"
#include "fight/FightReferee.h"
#include "fight/FightServices.h"
#include "fight/FightStage.h"
#include "fight/ai/AIControl.h"
#include "data/tables/ConfigBigBossInfo.h"
#include "fight/character/BaseCharacter.h"
#include "fight/character/Controller.h"
#include "fight/character/FighterPhysicController.h"
#include "fight/character/PlayerControl.h"
#include "fight/states/CharacterAtkComboState.h"
#include "fight/states/CharacterBlockState.h"
#include "fight/states/CharacterDeadState.h"
#include "fight/states/CharacterHittedState.h"
#include "fight/states/CharacterIdleState.h"
#include "fight/states/CharacterMoveState.h"
#include "fight/states/CharacterNormalSkillState.h"
#include "fight/states/CharacterUltimateState.h"
#include "fight/states/CharacterWakeUpState.h"
#include "skills/CharacterUltimateAdsCutSceneTimeLineState.h"
#include "skills/CharacterUltimateCutSceneTimeLineState.h"
#include "framework/util/ScriptedFrameworkPlatform.h"
#include "support/GameTestEnv.h"

namespace fighttest {

// The boosters on in this battle and the ad answers, written down.
class FakeRewards : public IFightRewards {
public:
    bool boosters[4] = {false, false, false, false};
    enum class Ad { Watched, Missed, Pending } ad = Ad::Missed;
    std::vector<std::string> requests;
    std::function<void()> pendingSuccess;
    std::function<void()> pendingMiss;

    bool GetStatusBooster(int index) const override { return index >= 0 && index < 4 && boosters[index]; }
    void ShowRewardAds(const std::string& place, const std::string& reason, std::function<void()> success,
                       std::function<void()> miss) override {
        requests.push_back(place + "|" + reason);
        if (ad == Ad::Watched) success();
        else if (ad == Ad::Missed) miss();
        else {
            pendingSuccess = std::move(success);
            pendingMiss = std::move(miss);
        }
    }
};

class FightTest : public kftest::GameTestEnv {
protected:
    void SetUp() override {
        GameTestEnv::SetUp();
        // A headless engine with a seeded generator in place of the harness's plain one.
        engine.reset();
        engine::EngineSettings settings;
        settings.headless = true;
        settings.seed = 7;
        engine = std::make_unique<engine::Engine>(settings);
        engine::PlatformServices::InstallTestDoubles(*engine, folder.Path() + "/platform");
        auto platform = std::make_shared<KFramework::ScriptedFrameworkPlatform>();
        platform->dataPath = folder.Path() + "/data";
        engine->SetService<KFramework::FrameworkPlatform>(platform);
        engine::LayerSettings::Load();
        const ConfigLoadResult loaded = ConfigDataManager::LoadAll();
        ASSERT_TRUE(loaded.ok) << (loaded.errors.empty() ? "" : loaded.errors.front());
        engine::GameObject* managers = engine::GameObject::Create("[Game]");
        managers->AddComponent<GlobalInfo>();
        record = managers->AddComponent<GameData>();
        record->SetData("");
        rewards = std::make_shared<FakeRewards>();
        FightServices::SetRewards(rewards);
    }
    void TearDown() override {
        stage.reset();
        FightServices::SetRewards(nullptr);
        GameTestEnv::TearDown();
    }

    // Two fighters of these heroes at x = playerX and enemyX, bound and frozen (StartFight).
    void Fight(const std::string& playerHero, const std::string& enemyHero, float playerX = -1.0f, float enemyX = 1.0f,
               const FightStageOptions& options = {}) {
        FightStage::UseHeroes(playerHero, enemyHero);
        stage = std::make_unique<FightStage>(options);
        player = stage->CreateFighter(FightStage::Player, playerHero, playerX);
        enemy = stage->CreateFighter(FightStage::Npc, enemyHero, enemyX);
        if (auto* ai = enemy->GetComponent<AIControl>(); ai && !enemyThinks) ai->SetEnabled(false);
        stage->Bind(player, enemy);
    }
    // A big-boss battle: the player of this hero against the table's boss of that index.
    void BossFight(size_t bossIndex, float playerX = -2.0f, float bossX = 2.0f, const std::string& playerHero = "Corvin") {
        const auto& bosses = *ConfigDataManager::configBigBossInfo;
        GlobalInfo::canShowBigBoss = true;
        GlobalInfo::currentBigBoss = std::make_shared<ConfigBigBossInfoRecord>(bosses.records.at(bossIndex));
        FightStage::UseHeroes(playerHero, "Talvok");
        stage = std::make_unique<FightStage>();
        player = stage->CreateFighter(FightStage::Player, playerHero, playerX);
        enemy = stage->CreateFighter(FightStage::NpcBigBoss, "Talvok", bossX);
        stage->Bind(player, enemy);
    }
    // Lets both fighters go, without a referee.
    void Release() {
        player->SetIsPause(false);
        enemy->SetIsPause(false);
    }
    // Releases through a referee (panels, boosters, x2 damage, knock-out).
    FightReferee* Referee() {
        auto* referee = stage->Root()->AddComponent<FightReferee>();
        referee->StartBattle(player, enemy);
        return referee;
    }
    // A hero's records changed for this test (the cache holds a changed copy; the assets stay as they are).
    CharacterInfo& EditHero(const std::string& key) {
        auto copy = std::make_shared<CharacterInfo>(GameLoadData::Info(key));
        GameLoadData::allCharacterInfo[key] = copy;
        return *copy;
    }
    // One combo step of a hero changed for this test.
    ConfigHitDataCombat& EditStep(const std::string& key, size_t step) {
        CharacterInfo& info = EditHero(key);
        auto copy = std::make_shared<ConfigHitDataCombat>(dynamic_cast<const ConfigHitDataCombat&>(*info.listConfigCombat.at(step)));
        info.listConfigCombat[step] = copy;
        return *copy;
    }
    void Frames(int n) { engine->RunFrames(n); }
    // Runs frames until the condition holds (at most maxFrames); true when it did.
    bool Until(const std::function<bool()>& done, int maxFrames = 600) { return engine->RunUntil(done, maxFrames); }
    engine::ScriptedInput& Script() { return engine::Input::Script(); }

    // The computer fighter's AI drives it (off by default: most fights here script the player against a
    // standing opponent).
    bool enemyThinks = false;
    GameData* record = nullptr;
    std::shared_ptr<FakeRewards> rewards;
    std::unique_ptr<FightStage> stage;
    BaseCharacter* player = nullptr;
    BaseCharacter* enemy = nullptr;
};

} // namespace fighttest
