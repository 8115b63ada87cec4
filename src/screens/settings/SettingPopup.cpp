/*
 * Fills the settings popup from the player record when it opens and redraws the difficulty
 * outlines when a choice inside it changes. Init must run before the popup is used, since it
 * stores the callback that OnClose later hands to the closing helper.
 */
#include "screens/settings/SettingPopup.h"

#include <exception>
#include <utility>

#include "data/record/GameData.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "framework/audio/AudioManager.h"
#include "framework/ui/StartupScreen.h"

KF_REGISTER_COMPONENT(SettingPopup)

using namespace KFramework;

void SettingPopup::Awake() {
    engine::Ref<SettingPopup> self(this);
    if (buttonClose) buttonClose->onClick.AddListener([self] { if (self) self->OnClose(); });
}

void SettingPopup::Init(const OptionalInitParams& initParams) {
    // The launch screen only opens it to have it built.
    if (KFramework::StartupScreen::isLoading) return;
    BaseUIMenu::Init(initParams);
    // A push without parameters leaves an empty action, which also clears one kept from an earlier
    // opening.
    mAction = initParams && !initParams->empty() ? InitParam::Action(*initParams, 0) : UIAction{};
    eventAnimator.PlayAnimShow(nullptr, true);
    if (groupSettingInfo) groupSettingInfo->UpdateUI();
    UpdateDifficultUI();
}

void SettingPopup::UpdateDifficultUI() {
    GameData* data = GameData::I();
    if (!data || !data->IsLoaded()) return;
    // Left unset on purpose: the catch returns, so the loop below only runs once it has a value.
    GameDifficult current;
    try {
        current = data->GetDifficulty(data->CurrentGameMode());
    } catch (const std::exception& e) {
        engine::Log::Error("SettingPopup: ", e.what());
        return;
    }
    for (const auto& button : difficultyButtons)
        if (button) button->UpdateUI(current);
}

void SettingPopup::OnClose() {
    AudioManager::Play(MenuSoundIndex::BACK);
    HideThenPop(eventAnimator, mAction);
}
