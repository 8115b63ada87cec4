/*
 * Flips the saved switches and carries each change on to the audio, the buttons and the listeners.
 * A toggle fetches the loaded record, inverts the saved value, writes it back, acts on it and then
 * animates its button to the new value. UpdateUI makes the same trip one way, from record to
 * buttons, and is what brings them in line after the record was changed elsewhere.
 */
#include "screens/settings/GroupSettingInfo.h"

#include "data/record/GameData.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "framework/audio/AudioManager.h"

KF_REGISTER_COMPONENT(GroupSettingInfo)

using KFramework::AudioManager;
using KFramework::MenuSoundIndex;

namespace {

// The record is loaded by the save manager at start; a switch pressed before that changes nothing.
GameData* Record() {
    GameData* data = GameData::I();
    if (data && data->IsLoaded()) return data;
    engine::Log::Error("GroupSettingInfo: the player record is not loaded; the setting stays as it is");
    return nullptr;
}

// An unset button is skipped, so a toggle still saves its setting when there is no widget to show
// it.
void Turn(const engine::Ref<KFramework::ButtonChangeSprite>& button, bool status, bool animate) {
    if (button) button->OnTurning(status, animate);
}

} // namespace

void GroupSettingInfo::Awake() {
    engine::Ref<GroupSettingInfo> self(this);
    if (buttonMusic) buttonMusic->onClick.AddListener([self] { if (self) self->OnMusicToggle(); });
    if (buttonSound) buttonSound->onClick.AddListener([self] { if (self) self->OnSoundToggle(); });
    if (buttonVibration) buttonVibration->onClick.AddListener([self] { if (self) self->OnVibrationToggle(); });
}

void GroupSettingInfo::UpdateUI() {
    GameData* data = Record();
    if (!data) return;
    Turn(buttonMusic, data->MusicStatus(), false);
    Turn(buttonSound, data->SoundStatus(), false);
    Turn(buttonVibration, data->VibrationStatus(), false);
}

void GroupSettingInfo::OnMusicToggle() {
    GameData* data = Record();
    if (!data) return;
    // Worked out from the record, not from what the button shows: saved true gives false, so false
    // is stored, the music pauses and the listeners receive false.
    const bool on = !data->MusicStatus();
    data->SetMusicStatus(on);
    // Paused, not stopped, so the same track picks up where it was.
    if (on) AudioManager::I()->UnPauseMusic();
    else AudioManager::I()->PauseMusic();
    Turn(buttonMusic, on, true);
    GameData::EventCheckMusic.Invoke(on);
}

void GroupSettingInfo::OnSoundToggle() {
    GameData* data = Record();
    if (!data) return;
    const bool on = !data->SoundStatus();
    // The write has to come before the click sound, or the click would go by the old setting.
    data->SetSoundStatus(on);
    // Heard only when sound was just switched on.
    AudioManager::Play(MenuSoundIndex::CLICK);
    Turn(buttonSound, on, true);
    GameData::EventCheckSound.Invoke(on);
}

void GroupSettingInfo::OnVibrationToggle() {
    GameData* data = Record();
    if (!data) return;
    const bool on = !data->VibrationStatus();
    data->SetVibrationStatus(on);
    AudioManager::Play(MenuSoundIndex::CLICK);
    Turn(buttonVibration, on, true);
}
