#pragma once
// Renders a placeholder sound description to PCM samples. Deterministic: noise comes from a generator seeded
// by the sound's name. Pitch scales the frequencies and shortens (or stretches) the sound.
#include <cstdint>
#include <vector>

#include "engine/audio/SoundLibrary.h"

namespace engine {

class SoundSynth {
public:
    // Mono samples in -1..1.
    static std::vector<float> Render(const SoundDesc& sound, int sampleRate, float pitch = 1.0f);
    // Interleaved signed 16-bit samples for `channels` channels (the same signal on each).
    static std::vector<int16_t> RenderS16(const SoundDesc& sound, int sampleRate, int channels, float pitch = 1.0f);
    // The envelope's level at time t of a note lasting `length` seconds.
    static float EnvelopeAt(const SoundEnvelope& env, float t, float length);
    // Length in seconds once pitched.
    static float Duration(const SoundDesc& sound, float pitch = 1.0f);
};

} // namespace engine
