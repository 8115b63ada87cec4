#include "editor/EditHeroMenu.h"

#include "screens/debug/CheatMenu.h"
#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "boot/FlashScreenPopup.h"
#include "boot/GameBoot.h"
#include "boot/GameManager.h"
#include "boot/LocalNotificationConsole.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "framework/audio/AudioManager.h"
#include "framework/ui/CanvasManager.h"

KF_REGISTER_COMPONENT(EditHeroMenu)

EditHeroMenu* EditHeroMenu::I() {
    return dynamic_cast<EditHeroMenu*>(KFramework::CanvasManager::GetMenu(Identifier, false));
}

void EditHeroMenu::Awake() {
    GameManager::canShowRatePopup = true;
    engine::Ref<EditHeroMenu> self(this);
    if (buttonFight) buttonFight->onClick.AddListener([self] {
        if (self) self->OnFight();
    });
    if (buttonSetting) buttonSetting->onClick.AddListener([self] {
        if (self) self->OnSetting();
    });
    if (buttonDebug) {
        buttonDebug->GetGameObject()->SetActive(GameBoot::DebugEnabled());
        buttonDebug->onClick.AddListener([] { CheatMenu::Open(); });
    }
}

void EditHeroMenu::Init(const KFramework::OptionalInitParams& initParams) {
    BaseUIMenu::Init(initParams);
    eventAnimMenu.disableActionCustom(false);
    GameData* data = GameData::I();
    if (data && data->IsLoaded() && data->GetStoryModeProgress() == 3)
        if (LocalNotificationConsole* console = LocalNotificationConsole::I()) console->ShowIosNotificationRequest();
    if (!FlashScreenPopup::isLoading) eventAnimMenu.PlayAnimShow(nullptr, true);
}

void EditHeroMenu::CheckFightWithBigBossFirstMatch() {
    engine::Log::Info("hub: no first-run big-boss battle was prepared (the hub's battle set-up is not built yet)");
}

engine::Task<void> EditHeroMenu::LoadThreadFistBattle() {
    engine::Log::Info("hub: the first battle was not preloaded (the battle loader is not built yet)");
    return engine::Task<void>::Completed();
}

void EditHeroMenu::OnFight() {
    if (KFramework::AudioManager* audio = KFramework::AudioManager::I()) audio->PlaySound(KFramework::MenuSoundIndex::CLICK);
    engine::Log::Info("hub: FIGHT does nothing yet (the battle is not built yet)");
}

void EditHeroMenu::OnSetting() {
    if (KFramework::AudioManager* audio = KFramework::AudioManager::I()) audio->PlaySound(KFramework::MenuSoundIndex::CLICK);
    engine::Ref<EditHeroMenu> self(this);
    KFramework::UIAction back = [self] {
        // Back from the settings: the hub is still open behind them.
        if (self) engine::Log::Info("hub: back from the settings");
    };
    try {
        KFramework::CanvasManager::Push(GlobalInfo::UISettingPopup, KFramework::InitParams{back});
    } catch (const KFramework::UIError& e) {
        engine::Log::Error("hub: the settings cannot open: ", e.what());
    }
}

// The hub's hero-editor tutorial driver; it belongs with the hub.
void GlobalInfo::CheckTutorialEditHero() {
    engine::Log::Info("hub: no tutorial lesson or return popups ran (the hero-editor tutorial is not built yet)");
}
