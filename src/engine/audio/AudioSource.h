#pragma once
// A sound player on a scene object. Play restarts its clip from the start; PlayOneShot plays another clip over
// it without touching it. Volume, mute and the channel's volume reach a playing sound within the frame;
// pitch takes effect at the next Play. Disabling the component or deactivating its object stops it, as does
// destroying it. Playing on a source that is not active and enabled is refused with a warning.
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

namespace engine {

class AudioSource : public Component {
public:
    std::string clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false; // plays when it becomes active and enabled
    AudioChannel channel = AudioChannel::Effects;
    KF_FIELDS(AudioSource, clip, volume, pitch, loop, mute, playOnAwake, channel)

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void Resume() { UnPause(); }
    // Sounding now (a paused or finished sound is not playing).
    bool IsPlaying() const;
    bool IsPaused() const;
    void PlayOneShot(const std::string& oneShotClip, float volumeScale = 1.0f);

    // Pushes volume changes to the voices (the audio system calls it every frame).
    void SyncVolume();
    // The listener's pause is over (the audio system calls it for the sources it paused).
    void ResumeAfterGlobalPause();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct OneShot {
        int voice;
        float scale;
    };
    bool CanPlay(const char* what);
    void StopVoices();

    int mVoice = 0;
    std::vector<OneShot> mOneShots;
    float mPushedGain = -1.0f;
    bool mRegistered = false;
};

} // namespace engine
