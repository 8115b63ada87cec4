#pragma once
// The running engine's sound: the backend (SDL_mixer on the desktop, the recording null backend when
// headless or when no device opens), the placeholder sound library, the master and channel volumes, and the
// audio sources whose volume it keeps in step once a frame.
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SoundLibrary.h"

namespace engine {

class AudioSource;
class Engine;
class NullAudioBackend;

class AudioSystem {
public:
    // Loads assets/Audio/Sounds.json and picks the backend from the engine's headless setting.
    explicit AudioSystem(Engine& engine);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The running engine's audio, made on first use.
    static AudioSystem& I();

    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& Backend() { return *mBackend; }
    // The recorder when the null backend is in use, else nullptr.
    NullAudioBackend* Recorder();
    SoundLibrary& Library() { return mLibrary; }

    void SetMasterVolume(float volume);
    float MasterVolume() const { return mMaster; }
    void SetChannelVolume(AudioChannel channel, float volume);
    float ChannelVolume(AudioChannel channel) const;
    // Pauses every voice (and resumes those it paused).
    void SetPaused(bool paused);
    bool IsPaused() const { return mPaused; }
    // The gain a source's volume turns into.
    float Gain(float volume, bool mute, AudioChannel channel) const;

    // A voice for a source; the library gives the sound (or the default blip).
    int Play(PlayRequest request);

    // Sources register while they live, so volume changes reach their voices.
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    // Once a frame (a FrameStart hook): time to the backend, volumes to the voices.
    void Update();

private:
    Engine& mEngine;
    int mHook = 0;
    std::unique_ptr<AudioBackend> mBackend;
    SoundLibrary mLibrary;
    float mMaster = 1.0f;
    float mChannels[2] = {1.0f, 1.0f};
    bool mPaused = false;
    std::vector<AudioSource*> mSources;          // registered while they live (OnEnable to OnDestroy)
    std::vector<AudioSource*> mPausedByListener; // what SetPaused(true) paused
};

} // namespace engine
