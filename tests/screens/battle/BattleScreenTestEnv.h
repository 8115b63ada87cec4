#pragma once
// Shared set-up of the battle-screen tests: the menu-stack harness (its own assets tree linking every shipped
// file, a 1920x1080 screen) with the real tables, a run state, two real fighters on a plain stage (built and
// frozen as the battle loader leaves them) and the real battle screen pushed by identifier. The screens the
// battle opens next (results, pause, boosters, tutorial) are probe screens unless a test brings the real one;
// Pushed() lists every screen opened since the set-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/LayerSettings.h"
#include "fight/BattleManager.h"
#include "fight/BattleMenu.h"
#include "fight/FightServices.h"
#include "fight/FightStage.h"
#include "fight/ai/AIControl.h"
#include "fight/character/BaseCharacter.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/MenuTestEnv.h"
#include "fight/FightTestEnv.h"

namespace battletest {

// A screen that keeps the callback its push gave (element 0) for the test to run.
class CallbackProbe : public KFramework::BaseUIMenu {
public:
    inline static std::vector<KFramework::UIAction> actions;
    void Init(const KFramework::OptionalInitParams& p) override {
        BaseUIMenu::Init(p);
        actions.push_back(p && !p->empty() ? KFramework::InitParam::Action(*p, 0) : KFramework::UIAction{});
    }
};

class BattleScreenTest : public kftest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        engine::LayerSettings::Load();
        const ConfigLoadResult loaded = ConfigDataManager::LoadAll();
        ASSERT_TRUE(loaded.ok) << (loaded.errors.empty() ? "" : loaded.errors.front());
        engine::GameObject::Create("[Run]")->AddComponent<GlobalInfo>();
        rewards = std::make_shared<fighttest::FakeRewards>();
        FightServices::SetRewards(rewards);
        CallbackProbe::actions.clear();
        for (const std::string& id : {GlobalInfo::UIWinPopup, GlobalInfo::UILosePopup, GlobalInfo::UIPausePopup,
                                      GlobalInfo::UITutorialBattleMenu})
            if (!keepReal(id)) WriteProbe(id, id.rfind("Menu/", 0) == 0 ? 1 : 2);
        for (const std::string& id : {GlobalInfo::UIBoosterPopup, GlobalInfo::UILevelMapPopup})
            if (!keepReal(id))
                WriteScreen(id, R"({"components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
                    {"type":"CallbackProbe","_UILayer":2}]})");
        KFramework::CanvasManager::EventOnMenuPushed = [this](KFramework::BaseUIMenu* m) {
            if (m) pushed.push_back(m->UIIdentifier);
        };
    }
    void TearDown() override {
        CallbackProbe::actions.clear();
        stage.reset();
        FightServices::SetRewards(nullptr);
        MenuTest::TearDown();
    }
    // A screen the test wants as the game builds it instead of a probe.
    virtual bool keepReal(const std::string&) const { return false; }

    // The run state of an ordinary story fight after the tutorial (no booster popup at step 0 only).
    void OrdinaryRun(int tutorialStep = 3, int progress = 5) {
        record->SetStepTutorialBattle(tutorialStep);
        record->SetStoryModeProgress(progress);
        record->AddMatchCount();
    }
    // Two fighters bound and frozen, then the battle screen pushed.
    BattleMenu* Open(const std::string& playerHero = "Corvin", const std::string& enemyHero = "Talvok") {
        const int step = record->stepTutorialBattle(); // the stage marks the tutorial done: keep the test's step
        FightStage::UseHeroes(playerHero, enemyHero);
        record->SetStepTutorialBattle(step);
        FightStageOptions options;
        options.battleScreen = false;
        stage = std::make_unique<FightStage>(options);
        player = stage->CreateFighter(FightStage::Player, playerHero, -1.0f);
        enemy = stage->CreateFighter(FightStage::Npc, enemyHero, 1.0f);
        if (auto* ai = enemy->GetComponent<AIControl>(); ai && !enemyThinks) ai->SetEnabled(false);
        stage->Bind(player, enemy);
        BeforePush();
        screen = dynamic_cast<BattleMenu*>(KFramework::CanvasManager::Push(GlobalInfo::UIBattleMenu));
        return screen;
    }
    // Runs in Open once the fighters are bound, before the screen is pushed.
    virtual void BeforePush() {}
    // Closes the newest callback probe and runs its callback (the booster popup's "continue").
    void RunProbeCallback() {
        ASSERT_FALSE(CallbackProbe::actions.empty());
        KFramework::UIAction action = CallbackProbe::actions.back();
        CallbackProbe::actions.pop_back();
        if (auto* top = KFramework::CanvasManager::GetCurrentMenu(KFramework::eUILayer::Popup)) top->Pop();
        if (action) action();
    }
    // An ordinary fight pushed and played to its release (the booster popup continued without boosters).
    BattleMenu* OpenLive() {
        OrdinaryRun();
        BattleMenu* s = Open();
        if (!s) return nullptr;
        if (!Until([] { return !CallbackProbe::actions.empty(); }, 60)) return nullptr;
        RunProbeCallback();
        return UntilLive() ? s : nullptr;
    }
    // A localised label's parameter (the tests run without a language loaded).
    static std::string Param(const KFramework::LocalizedText& text, const std::string& name) {
        for (const auto& [key, value] : text.Parameters())
            if (key == name) return value;
        return "<none>";
    }
    int Pushes(const std::string& id) const { return static_cast<int>(std::count(pushed.begin(), pushed.end(), id)); }
    void Frames(int n) { engine->RunFrames(n); }
    bool Until(const std::function<bool()>& done, int maxFrames = 600) { return engine->RunUntil(done, maxFrames); }
    engine::ScriptedInput& Script() { return engine::Input::Script(); }
    // Frames until the fighters are released after FIGHT.
    bool UntilLive() {
        return Until([this] { return BattleMenu::canCounterTimeBattle && !player->isPause(); }, 400);
    }
    void Kill(BaseCharacter* fighter) { fighter->SetHP(0); }

    bool enemyThinks = false;
    std::shared_ptr<fighttest::FakeRewards> rewards;
    std::unique_ptr<FightStage> stage;
    BaseCharacter* player = nullptr;
    BaseCharacter* enemy = nullptr;
    BattleMenu* screen = nullptr;
    std::vector<std::string> pushed;
};

} // namespace battletest
