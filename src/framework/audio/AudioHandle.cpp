/*
 * Builds a bank of named sounds, each with an audio source on its own child object, and controls
 * them by name or all together. InitAudio must run first, as the other calls work on the bank it
 * fills. Starting and resuming obey the sound setting, while stopping and pausing work regardless
 * of it.
 */
#include "framework/audio/AudioHandle.h"

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "framework/audio/AudioSettings.h"

KF_REGISTER_COMPONENT(KFramework::AudioHandle)

namespace KFramework {

void AudioHandle::InitAudio(const std::vector<SoundData>& list) {
    sounds.clear();
    sounds.reserve(list.size());
    engine::GameObject* owner = GetGameObject();
    for (size_t i = 0; i < list.size(); ++i) {
        Sound& sound = sounds.emplace_back(list[i]);
        // The index keeps names apart when two sounds share one: two "hit" sounds of "Corvin"
        // become "Corvin_hit_sound_0" and "Corvin_hit_sound_1".
        auto* child = engine::GameObject::Create(owner->Name() + "_" + list[i].nameSound + "_sound_" + std::to_string(i), owner);
        sound.SetSource(child->AddComponent<engine::AudioSource>());
    }
}

Sound* AudioHandle::Find(const std::string& strNameSound) {
    for (Sound& s : sounds)
        if (s.soundData.nameSound == strNameSound) return &s;
    return nullptr;
}

void AudioHandle::PlaySound(const std::string& strNameSound) {
    if (!AudioSettings::SoundOn()) return;
    if (Sound* s = Find(strNameSound)) s->Play();
}

void AudioHandle::StopSound(const std::string& strNameSound) {
    if (Sound* s = Find(strNameSound)) s->Stop();
}

void AudioHandle::StopSoundSmooth(const std::string& strNameSound) {
    if (Sound* s = Find(strNameSound)) s->StopSmooth();
}

void AudioHandle::PauseSound() {
    for (Sound& s : sounds) s.Pause();
}

void AudioHandle::ResumeSound() {
    if (!AudioSettings::SoundOn()) return;
    for (Sound& s : sounds) s.Resume();
}

void AudioHandle::LoadAudio(const std::vector<SoundData>& list) {
    // Entries are matched by position, not by name: with 3 sounds in the bank and 5 in the list,
    // only the first 3 are used.
    for (size_t i = 0; i < list.size() && i < sounds.size(); ++i) sounds[i].SetSoundData(list[i]);
}

} // namespace KFramework
