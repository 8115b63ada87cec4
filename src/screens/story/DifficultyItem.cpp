/*
 * Saves a tapped difficulty and has the popup around it re-mark its items. The tap never changes
 * this item's animator directly: it writes the record, and the popup reads the value back and
 * calls UpdateUI, so the marks follow what was saved.
 */
#include "screens/story/DifficultyItem.h"

#include "data/record/GameData.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "framework/audio/AudioManager.h"
#include "screens/settings/SettingPopup.h"
#include "screens/story/DifficultPopup.h"

KF_REGISTER_COMPONENT(DifficultyItem)

void DifficultyItem::Awake() {
    engine::ui::Button* button = GetGameObject()->GetComponent<engine::ui::Button>();
    if (!button) button = GetGameObject()->AddComponent<engine::ui::Button>();
    engine::Ref<DifficultyItem> self(this);
    button->onClick.AddListener([self] { if (self) self->OnClick(); });
}

void DifficultyItem::UpdateUI(GameDifficult currentDifficult) {
    // Both outcomes play a state, so the item chosen before is set back to normal in the same pass
    // that marks the new one.
    if (currentDifficult == difficult) SetActive();
    else SetUnActive();
}

void DifficultyItem::SetActive() {
    if (animator) animator->Play(StateSelected, true);
}

void DifficultyItem::SetUnActive() {
    if (animator) animator->Play(StateNormal, true);
}

void DifficultyItem::OnClick() {
    KFramework::AudioManager::Play(KFramework::MenuSoundIndex::CLICK);
    GameData* data = GameData::I();
    if (!data || !data->IsLoaded()) {
        engine::Log::Error("DifficultyItem: the player record is not loaded; the difficulty stays as it is");
        return;
    }
    data->SetDifficulty(data->CurrentGameMode(), difficult);
    // The flag alone decides which popup type is looked for; when no parent of that type exists,
    // the choice is saved but nothing is re-marked.
    if (isPopupSetting) {
        if (auto* popup = GetGameObject()->GetComponentInParent<SettingPopup>()) popup->UpdateDifficultUI();
    } else if (auto* popup = GetGameObject()->GetComponentInParent<DifficultPopup>()) {
        popup->UpdateDifficultUI();
    }
}
