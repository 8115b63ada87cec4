#pragma once
// The hub booted in a whole game: offline past the launch screen, then the player record shaped by the test
// and the hub opened again. Screens the hub pushes can be stood in for by recording screens that keep what
// the push gave them, in the order they opened, and run the hub's close action when told.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boot/StartupTestEnv.h"
#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "economy/DailyRewardManager.h"
#include "editor/EditHeroMenu.h"
#include "editor/TutorialEditHeroMenu.h"
#include "framework/ui/BlockUI.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/BaseUIMenu.h"
#include "framework/ui/CanvasManager.h"

namespace hubtest {

// A screen whose opening fails.
class ThrowingScreen : public KFramework::BaseUIMenu {
public:
    void Init(const KFramework::OptionalInitParams&) override { throw std::runtime_error("broken template"); }
};

// A screen that stands in for a popup: it keeps its init parameters and adds its identifier to a shared log.
class RecordingScreen : public KFramework::BaseUIMenu {
public:
    std::shared_ptr<std::vector<std::string>> opened;
    KFramework::OptionalInitParams received;
    void Init(const KFramework::OptionalInitParams& initParams) override {
        BaseUIMenu::Init(initParams);
        received = initParams;
        if (opened) opened->push_back(UIIdentifier);
    }
    // Closes the way the popup would: its close action (at `actionIndex` of the parameters), then away.
    void Close(size_t actionIndex = 0) {
        KFramework::UIAction action = received ? KFramework::InitParam::Action(*received, actionIndex) : nullptr;
        KFramework::CanvasManager::PopSelf(this, false);
        if (action) action();
    }
};

class HubTest : public startuptest::BootTest {
protected:
    void SetUp() override {
        BootTest::SetUp();
        ASSERT_TRUE(RunOfflinePastLaunchScreen());
        hub = EditHeroMenu::I();
        ASSERT_NE(hub, nullptr);
        data = GameData::I();
        ASSERT_TRUE(data && data->IsLoaded());
    }

    // A player past the first fight and the editor tutorial, at a story progress. The boot ran the first
    // run's lesson: its overlay goes and the hub's widgets and strip come back, as after that lesson.
    void Played(int progress, int tutorialStep = 7) {
        data->Data().MatchCount = progress + 1;
        data->SetStoryModeProgress(progress);
        data->SetStepTutorialEditHero(tutorialStep);
        if (KFramework::CanvasManager::IsSpecificUIShown(TutorialEditHeroMenu::Identifier))
            KFramework::CanvasManager::Pop(TutorialEditHeroMenu::Identifier);
        hub->CheckShowOrHideObj(true);
        hub->RestoreStripScrolling();
        KFramework::BlockUI::Hide();
    }
    // Today's daily reward is claimed (so its popup does not lead the return chain).
    void ClaimToday() {
        DailyRewardManager* daily = DailyRewardManager::I();
        daily->AddStatusClaimDailyReward(DailyRewardManager::DailyRewardCount());
        daily->SetStatusClaimDailyReward(daily->indexClaimDailyReward());
    }
    // The hub opens again (as after a battle), and a few frames run.
    void Reopen(int frames = 2) {
        hub->Init(std::nullopt);
        engine->RunFrames(frames);
    }
    // Stands in for the screen of an identifier.
    RecordingScreen* Fake(const std::string& identifier, KFramework::eUILayer layer = KFramework::eUILayer::Popup) {
        engine::GameObject* obj = engine::GameObject::Create(identifier);
        obj->AddComponent<engine::ui::RectTransform>();
        auto* screen = obj->AddComponent<RecordingScreen>();
        screen->_UILayer = layer;
        screen->UIIdentifier = identifier;
        screen->opened = opened;
        KFramework::CanvasManager::AddUIToCache(screen);
        return screen;
    }
    // Every popup the return chain can push.
    void FakeChainScreens() {
        for (const std::string& id : {GlobalInfo::UIDailyRewardPopup, GlobalInfo::UIDailyTaskPopup, GlobalInfo::UIOfferPopup,
                                      GlobalInfo::UIRatePopup, GlobalInfo::UIRemoveAdsPopup, GlobalInfo::UIIAPPackPopup,
                                      GlobalInfo::UIDifficultPopup, GlobalInfo::UIBigBossPopup})
            screens[id] = Fake(id);
    }
    RecordingScreen* Open(const std::string& identifier) const {
        return dynamic_cast<RecordingScreen*>(KFramework::CanvasManager::IsSpecificUIShown(identifier));
    }
    // Starts the return chain and lets its waits pass.
    void StartChain(std::function<void()> callback = nullptr, int frames = 8) {
        GameData::EventCheckStepShowPopup.Invoke(false, std::move(callback));
        engine->RunFrames(frames);
    }
    bool Shown(const engine::Ref<engine::ui::Button>& button) const {
        return button && button->GetGameObject()->ActiveInHierarchy();
    }
    bool Shown(const engine::Ref<engine::GameObject>& object) const { return object && object->ActiveInHierarchy(); }

    EditHeroMenu* hub = nullptr;
    GameData* data = nullptr;
    std::shared_ptr<std::vector<std::string>> opened = std::make_shared<std::vector<std::string>>();
    std::map<std::string, RecordingScreen*> screens;
};

} // namespace hubtest
