/*
 * Boots the game offline, runs it past the launch screen and checks the hub menu it hands over to.
 * One test looks at the opened hub as it stands, one presses its settings button with a recording
 * popup in the menu cache, and one restarts the game with and without the debug option. The
 * fixture holds a raw pointer to the hub, so a test that restarts the game must call ReachHub
 * again before it touches the hub.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "boot/FlashScreenPopup.h"
#include "boot/StartupTestEnv.h"
#include "data/record/GlobalInfo.h"
#include "editor/EditHeroMenu.h"
#include "editor/TutorialEditHeroMenu.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/CanvasManager.h"
#include "screens/debug/CheatMenu.h"

using namespace startuptest;
using KFramework::CanvasManager;

namespace {

// Stands in for the settings popup: it keeps what the push gave it.
class RecordingPopup : public KFramework::BaseUIMenu {
public:
    KFramework::OptionalInitParams received;
    void Init(const KFramework::OptionalInitParams& initParams) override {
        BaseUIMenu::Init(initParams);
        // Kept as a copy, because the test reads the parameters after the push has returned. The
        // optional also tells a push without parameters from one with an empty list.
        received = initParams;
    }
};

class EditHeroMenuTest : public BootTest {
protected:
    void SetUp() override {
        BootTest::SetUp();
        ReachHub();
    }
    // Runs offline until the launch screen has handed over to the hub.
    void ReachHub() {
        ASSERT_TRUE(RunOfflinePastLaunchScreen());
        hub = EditHeroMenu::I();
        ASSERT_NE(hub, nullptr);
    }
    EditHeroMenu* hub = nullptr;
};

TEST_F(EditHeroMenuTest, IsTheOpenMenuAfterStartUpWithItsButtonsWired) {
    EXPECT_EQ(CanvasManager::GetCurrentMenuByLayer(KFramework::eUILayer::Menu), hub);
    EXPECT_TRUE(GameManager::canShowRatePopup);
    ASSERT_TRUE(hub->buttonFight);
    ASSERT_TRUE(hub->buttonSetting);
    EXPECT_EQ(hub->eventAnimMenu.nameAnimShow, "show");
    EXPECT_GT(hub->eventAnimMenu.durationShow, 0.0f);
}

TEST_F(EditHeroMenuTest, SettingsOpensTheSettingsPopupWithTheHubsCallback) {
    engine::GameObject* obj = engine::GameObject::Create(GlobalInfo::UISettingPopup);
    obj->AddComponent<engine::ui::RectTransform>();
    auto* popup = obj->AddComponent<RecordingPopup>();
    popup->_UILayer = KFramework::eUILayer::Popup;
    popup->UIIdentifier = GlobalInfo::UISettingPopup;
    // The cache is handed nothing but the popup itself, so its layer and identifier have to be set
    // before this call.
    CanvasManager::AddUIToCache(popup);
    // The first run's lesson keeps the settings button hidden; it is over here.
    if (CanvasManager::IsSpecificUIShown(TutorialEditHeroMenu::Identifier)) CanvasManager::Pop(TutorialEditHeroMenu::Identifier);
    hub->CheckShowOrHideObj(true);

    hub->buttonSetting->Press();
    ASSERT_EQ(CanvasManager::IsSpecificUIShown(GlobalInfo::UISettingPopup), popup);
    ASSERT_TRUE(popup->received.has_value());
    ASSERT_EQ(popup->received->size(), 1u);
    EXPECT_TRUE(static_cast<bool>(KFramework::InitParam::Action(*popup->received, 0)));
    // The hub stays open below it.
    EXPECT_NE(CanvasManager::IsSpecificUIShown(EditHeroMenu::Identifier), nullptr);
}

TEST_F(EditHeroMenuTest, TheDebugButtonExistsOnlyInADebugRun) {
    for (bool debug : {false, true}) {
        Restart({.debug = debug});
        ReachHub();
        // A failed ASSERT inside ReachHub returns only from ReachHub. Without this check the loop
        // would go on with a hub pointer that is null or left from the previous run.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(hub->buttonDebug);
        EXPECT_EQ(hub->buttonDebug->GetGameObject()->ActiveInHierarchy(), debug) << debug;
        // Pressed in both runs: when the button is hidden, even a direct press must not open the
        // cheat menu.
        hub->buttonDebug->Press();
        EXPECT_EQ(CanvasManager::IsSpecificUIShown(CheatMenu::Identifier) != nullptr, debug) << debug;
    }
}

} // namespace
