/*
 * Turns a click on one difficulty into a saved choice and a matching opponent strength. The click
 * handler writes the record first, then has the enclosing SettingPopup redraw, which calls
 * UpdateUI on its buttons with the value just saved. The strength lookup comes last, so a missing
 * table or row still leaves the new difficulty in place.
 */
#include "screens/settings/DifficultyButton.h"

#include <exception>

#include "data/record/GameData.h"
#include "data/tables/ConfigDataManager.h"
#include "data/tables/ConfigUpLevelNpc.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "framework/audio/AudioManager.h"
#include "screens/settings/SettingPopup.h"

KF_REGISTER_COMPONENT(DifficultyButton)

void DifficultyButton::Awake() {
    engine::ui::Button* button = GetGameObject()->GetComponent<engine::ui::Button>();
    if (!button) button = GetGameObject()->AddComponent<engine::ui::Button>();
    engine::Ref<DifficultyButton> self(this);
    button->onClick.AddListener([self] { if (self) self->OnClick(); });
}

void DifficultyButton::UpdateUI(GameDifficult current) {
    if (outline) outline->SetActive(difficult == current);
}

void DifficultyButton::OnClick() {
    KFramework::AudioManager::Play(KFramework::MenuSoundIndex::CLICK);
    GameData* data = GameData::I();
    if (!data || !data->IsLoaded()) {
        engine::Log::Error("DifficultyButton: the player record is not loaded; the difficulty stays as it is");
        return;
    }
    // A throw from either call leaves the method before the refresh, so the outlines stay as they
    // were and the strength factor is untouched.
    try {
        data->SetDifficulty(data->CurrentGameMode(), difficult);
    } catch (const std::exception& e) {
        engine::Log::Error("DifficultyButton: ", e.what());
        return;
    }
    if (auto* popup = GetGameObject()->GetComponentInParent<SettingPopup>()) popup->UpdateDifficultUI();

    // The opponent strength follows the rarity the player reached last; a record without one keeps its factor.
    const auto& rarities = data->listRarities();
    // back() on an empty list is undefined, so the emptiness test has to come first.
    if (!rarities.empty() && ConfigDataManager::configUpLevelNpc) {
        if (const auto* up = ConfigDataManager::configUpLevelNpc->Get(rarities.back(), difficult))
            data->SetPercentUpNpc(up->percentUpNpc);
    }
    // The difficulty analytics hook sends nothing in this game.
}
