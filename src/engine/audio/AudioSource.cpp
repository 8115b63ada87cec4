/*
 * Plays sounds for a scene object through the AudioSystem's backend, keeping one main voice and a
 * list of one-shot voices. Play and PlayOneShot compute the final gain and ask the system for a
 * voice; Stop, Pause and UnPause act on both kinds. The source registers when first enabled, after
 * which the system calls SyncVolume each frame to push gain changes to the voices. Disabling or
 * destroying the source stops its voices.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/core/Log.h"

KF_REGISTER_COMPONENT(engine::AudioSource)

namespace engine {

bool AudioSource::CanPlay(const char* what) {
    if (IsActiveAndEnabled()) return true;
    Log::Warning("audio source on '", Name(), "': ", what, " refused, the source is not active and enabled");
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    AudioSystem& audio = AudioSystem::I();
    // The old voice must be stopped first: its id is about to be overwritten, and nothing else
    // here could stop it later.
    if (mVoice) audio.Backend().Stop(mVoice);
    PlayRequest r;
    r.clip = clip;
    r.volume = audio.Gain(volume, mute, channel);
    r.pitch = pitch;
    r.loop = loop;
    r.channel = channel;
    // The result may be 0 when nothing was played, which the other methods treat as having no main
    // voice.
    mVoice = audio.Play(r);
    mPushedGain = r.volume;
    if (audio.IsPaused() && mVoice) audio.Backend().Pause(mVoice);
}

void AudioSource::PlayOneShot(const std::string& oneShotClip, float volumeScale) {
    if (!CanPlay("PlayOneShot")) return;
    AudioSystem& audio = AudioSystem::I();
    // Finished one-shots are dropped here so the list stays short.
    mOneShots.erase(std::remove_if(mOneShots.begin(), mOneShots.end(),
                                   [&](const OneShot& o) { return !audio.Backend().IsPlaying(o.voice) && !audio.Backend().IsPaused(o.voice); }),
                    mOneShots.end());
    PlayRequest r;
    r.clip = oneShotClip;
    // The scale multiplies the source's volume before Gain clamps the product: volume 0.5 with
    // scale 0.5 enters as 0.25, and a negative scale counts as 0.
    r.volume = audio.Gain(volume * std::max(0.0f, volumeScale), mute, channel);
    r.pitch = pitch;
    r.channel = channel;
    r.oneShot = true;
    // Voice 0 is not stored. The scale is kept beside the id so that SyncVolume can recompute this
    // voice's own gain.
    if (int v = audio.Play(r)) mOneShots.push_back({v, std::max(0.0f, volumeScale)});
}

void AudioSource::Stop() { StopVoices(); }

void AudioSource::StopVoices() {
    // Returning early also avoids AudioSystem::I(), which would create the audio system if none
    // exists yet.
    if (!mVoice && mOneShots.empty()) return;
    AudioBackend& backend = AudioSystem::I().Backend();
    if (mVoice) backend.Stop(mVoice);
    mVoice = 0;
    for (const OneShot& o : mOneShots) backend.Stop(o.voice);
    mOneShots.clear();
}

void AudioSource::Pause() {
    if (!mVoice && mOneShots.empty()) return;
    AudioBackend& backend = AudioSystem::I().Backend();
    if (mVoice) backend.Pause(mVoice);
    for (const OneShot& o : mOneShots) backend.Pause(o.voice);
}

void AudioSource::UnPause() {
    if (!mVoice && mOneShots.empty()) return;
    AudioSystem& audio = AudioSystem::I();
    if (audio.IsPaused()) return; // everything stays paused while the listener is
    if (mVoice) audio.Backend().Resume(mVoice);
    for (const OneShot& o : mOneShots) audio.Backend().Resume(o.voice);
}

// Only the main voice counts; a source sounding nothing but one-shots reports false.
bool AudioSource::IsPlaying() const { return mVoice != 0 && AudioSystem::I().Backend().IsPlaying(mVoice); }

bool AudioSource::IsPaused() const { return mVoice != 0 && AudioSystem::I().Backend().IsPaused(mVoice); }

void AudioSource::ResumeAfterGlobalPause() {
    AudioBackend& backend = AudioSystem::I().Backend();
    if (mVoice) backend.Resume(mVoice);
    for (const OneShot& o : mOneShots) backend.Resume(o.voice);
}

void AudioSource::SyncVolume() {
    if (!mVoice && mOneShots.empty()) return;
    AudioSystem& audio = AudioSystem::I();
    const float gain = audio.Gain(volume, mute, channel);
    // Skips the backend calls when the gain is unchanged. The initial -1 lies outside Gain's range
    // of 0 to 1, so it never passes for a gain already pushed.
    if (gain == mPushedGain) return;
    mPushedGain = gain;
    if (mVoice) audio.Backend().SetVolume(mVoice, gain);
    for (const OneShot& o : mOneShots) audio.Backend().SetVolume(o.voice, audio.Gain(volume * o.scale, mute, channel));
}

void AudioSource::OnEnable() {
    // Registration lasts across disabling and enabling and ends only in OnDestroy, so this runs
    // once per source.
    if (!mRegistered) {
        AudioSystem::I().Register(this);
        mRegistered = true;
    }
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { StopVoices(); }

void AudioSource::OnDestroy() {
    StopVoices();
    // The system keeps raw pointers to its sources, so this one must be removed before the object
    // goes away.
    if (mRegistered) AudioSystem::I().Unregister(this);
    mRegistered = false;
}

} // namespace engine
