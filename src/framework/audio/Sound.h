#pragma once
// One sound of a fighter's bank: its data and the audio source that plays it. StopSmooth fades the source to
// silence over FadeOutSeconds and then stops it; Play cancels such a fade, so a sound played while it fades
// out starts again at full volume.
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "framework/audio/SoundData.h"

namespace KFramework {

class Sound {
public:
    static constexpr float FadeOutSeconds = 0.4f;

    SoundData soundData;
    engine::Ref<engine::AudioSource> source;

    Sound() = default;
    explicit Sound(SoundData data) : soundData(std::move(data)) {}

    // Volume and pitch from the data, then from the start.
    void Play();
    void Stop();
    void StopSmooth();
    void Pause();
    void Resume();

    // Takes the source and puts the data's clip, loop flag and volume on it.
    void SetSource(engine::AudioSource* newSource);
    void SetSoundData(const SoundData& data);

private:
    void ApplyData();
};

} // namespace KFramework
