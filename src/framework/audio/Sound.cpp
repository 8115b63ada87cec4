/*
 * Drives one audio source from the sound's data. SetSource and SetSoundData put the clip on the
 * source, which Play relies on, as it sets only volume and pitch. Without a source the calls do
 * nothing to it, though new data is still stored.
 */
#include "framework/audio/Sound.h"

#include "engine/tween/Tweens.h"

namespace KFramework {

void Sound::Play() {
    engine::AudioSource* s = source.Get();
    if (!s) return;
    // A fade left running would keep lowering the volume set below and then stop the source.
    engine::Tweens::Kill(s);
    s->volume = soundData.volume;
    s->pitch = soundData.pitch;
    s->Play();
}

void Sound::Stop() {
    if (engine::AudioSource* s = source.Get()) s->Stop();
}

void Sound::StopSmooth() {
    engine::AudioSource* s = source.Get();
    if (!s) return;
    engine::Tweens::Kill(s);
    // The callbacks run later, when the source may be gone, so they hold a checked reference
    // instead of the raw pointer.
    engine::Ref<engine::AudioSource> ref(s);
    engine::Tweens::Fade(
        s, [ref] { return ref ? ref->volume : 0.0f; }, [ref](const float& v) { if (ref) ref->volume = v; }, 0.0f,
        FadeOutSeconds)
        ->SetEase(engine::Ease::Linear)
        .OnComplete([ref] {
            if (ref) ref->Stop();
        });
}

void Sound::Pause() {
    if (engine::AudioSource* s = source.Get()) s->Pause();
}

void Sound::Resume() {
    if (engine::AudioSource* s = source.Get()) s->UnPause();
}

void Sound::SetSource(engine::AudioSource* newSource) {
    source.Reset(newSource);
    ApplyData();
}

void Sound::SetSoundData(const SoundData& data) {
    soundData = data;
    ApplyData();
}

// Pitch is left out: a new pitch takes effect at the next Play.
void Sound::ApplyData() {
    engine::AudioSource* s = source.Get();
    if (!s) return;
    s->clip = soundData.clip;
    s->loop = soundData.isLoop;
    s->volume = soundData.volume;
}

} // namespace KFramework
