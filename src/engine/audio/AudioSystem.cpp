/*
 * Owns the sound library, the output backend and the global volume and pause state, and connects
 * them to the audio sources. Sources register themselves, compute their volume with Gain and start
 * sounds through Play, which looks up the clip and hands it to the backend. A hook at the start of
 * each frame updates the backend and lets every registered source push its volume. The system is
 * an engine service created on first use.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

AudioSystem::AudioSystem(Engine& engine) : mEngine(engine) {
    mLibrary.Load();
    if (!engine.Settings().headless) {
        auto mixer = std::make_unique<SdlMixerBackend>();
        if (mixer->IsOpen()) mBackend = std::move(mixer);
    }
    // Reached when running headless or when the mixer did not open; passing null selects
    // NullAudioBackend, so mBackend is never null afterwards.
    if (!mBackend) SetBackend(nullptr);
    mBackend->Update(engine.GetTime().unscaledTime);
    mHook = mEngine.AddHook(FramePhase::FrameStart, [this] { Update(); });
}

// The hook's lambda captures this, so it must be removed before the object is gone.
AudioSystem::~AudioSystem() { mEngine.RemoveHook(mHook); }

AudioSystem& AudioSystem::I() {
    Engine& engine = Engine::I();
    if (auto* a = engine.GetService<AudioSystem>()) return *a;
    auto made = std::make_shared<AudioSystem>(engine);
    // The service is set only once the constructor has returned, so nothing run by the constructor
    // may call I(): it would find no service and start building another.
    engine.SetService<AudioSystem>(made);
    return *made;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) backend = std::make_unique<NullAudioBackend>();
    mBackend = std::move(backend);
    // The clock captures the engine's time by reference, so each call reads the current time, not
    // the time when the backend was set.
    if (auto* rec = Recorder()) rec->SetClock([&time = mEngine.GetTime()] { return time.unscaledTime; });
    mBackend->Update(mEngine.GetTime().unscaledTime);
}

NullAudioBackend* AudioSystem::Recorder() { return dynamic_cast<NullAudioBackend*>(mBackend.get()); }

void AudioSystem::SetMasterVolume(float volume) { mMaster = std::clamp(volume, 0.0f, 1.0f); }

void AudioSystem::SetChannelVolume(AudioChannel channel, float volume) {
    mChannels[channel == AudioChannel::Music ? 1 : 0] = std::clamp(volume, 0.0f, 1.0f);
}

float AudioSystem::ChannelVolume(AudioChannel channel) const { return mChannels[channel == AudioChannel::Music ? 1 : 0]; }

float AudioSystem::Gain(float volume, bool mute, AudioChannel channel) const {
    if (mute) return 0.0f;
    // Only the source volume is clamped here, as the other factors were clamped when set. Source
    // 0.5, channel 0.8 and master 0.5 give 0.2.
    return std::clamp(volume, 0.0f, 1.0f) * ChannelVolume(channel) * mMaster;
}

void AudioSystem::SetPaused(bool paused) {
    if (paused == mPaused) return;
    mPaused = paused;
    if (paused) {
        // Only what was sounding is resumed afterwards; sources paused by their owners stay paused.
        for (AudioSource* s : mSources)
            if (s->IsPlaying()) {
                s->Pause();
                mPausedByListener.push_back(s);
            }
    } else {
        // The list is moved out before any source is resumed, so mPausedByListener is already
        // empty and ready for the next pause.
        auto resumed = std::move(mPausedByListener);
        mPausedByListener.clear();
        for (AudioSource* s : resumed) s->ResumeAfterGlobalPause();
    }
}

int AudioSystem::Play(PlayRequest request) {
    // Frame and time are brought up to date before the sound starts, since Play can be called long
    // after the last FrameStart update.
    if (auto* rec = Recorder()) rec->SetFrame(mEngine.GetTime().frameCount);
    mBackend->Update(mEngine.GetTime().unscaledTime);
    const SoundDesc& sound = mLibrary.Find(request.clip);
    return mBackend->Play(request, sound);
}

void AudioSystem::Register(AudioSource* source) {
    if (std::find(mSources.begin(), mSources.end(), source) == mSources.end()) mSources.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) {
    mSources.erase(std::remove(mSources.begin(), mSources.end(), source), mSources.end());
    // A source destroyed during a global pause must leave this list too, or the resume would call
    // through a dangling pointer.
    mPausedByListener.erase(std::remove(mPausedByListener.begin(), mPausedByListener.end(), source), mPausedByListener.end());
}

void AudioSystem::Update() {
    if (auto* rec = Recorder()) rec->SetFrame(mEngine.GetTime().frameCount);
    mBackend->Update(mEngine.GetTime().unscaledTime);
    // Loops over a copy, so a change to mSources during the loop cannot invalidate the iteration.
    auto sources = mSources;
    for (AudioSource* s : sources) s->SyncVolume();
}

} // namespace engine
