/*
 * Computes samples from a sound description one at a time: pick the note, find its frequency,
 * advance the phase, shape the wave and scale it by envelope and volume. RenderS16 runs Render and
 * converts the mono result to interleaved integers. Nothing is kept between calls, so equal input
 * gives equal samples. The sample rate must be above zero, as times are divided by it.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
uint32_t Seed(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    // The noise generator would stay at 0 forever if it started there.
    return h ? h : 1u;
}
} // namespace

float SoundSynth::Duration(const SoundDesc& sound, float pitch) {
    pitch = std::clamp(pitch, 0.1f, 10.0f);
    return sound.duration / pitch;
}

float SoundSynth::EnvelopeAt(const SoundEnvelope& env, float t, float length) {
    if (t < 0.0f || t >= length) return 0.0f;
    float level;
    // A stage of zero length is skipped, which also avoids dividing by zero.
    if (env.attack > 0.0f && t < env.attack) level = t / env.attack;
    else if (env.decay > 0.0f && t < env.attack + env.decay) level = 1.0f - (1.0f - env.sustain) * ((t - env.attack) / env.decay);
    else level = env.sustain;
    const float release = std::min(env.release, length);
    // The release scales whatever level was reached. With the default envelope and a length of 0.1
    // s, at 0.08 s the sustain level 0.7 is multiplied by 0.02 / 0.05, giving 0.28.
    if (release > 0.0f && t > length - release) level *= (length - t) / release;
    return std::clamp(level, 0.0f, 1.0f);
}

std::vector<float> SoundSynth::Render(const SoundDesc& sound, int sampleRate, float pitch) {
    pitch = std::clamp(pitch, 0.1f, 10.0f);
    const float length = Duration(sound, pitch);
    // At least one sample, so the result is never empty.
    const size_t count = size_t(std::max(1.0f, std::round(length * float(sampleRate))));
    std::vector<float> out(count, 0.0f);
    const size_t notes = sound.notes.empty() ? 1 : sound.notes.size();
    const float noteLength = length / float(notes);
    uint32_t noise = Seed(sound.name);
    double phase = 0.0;
    constexpr double kTwoPi = 2.0 * std::numbers::pi;
    for (size_t i = 0; i < count; ++i) {
        const float t = float(i) / float(sampleRate);
        // Rounding can put the last sample at the very end, which would index one note too far.
        const size_t note = std::min(notes - 1, size_t(t / noteLength));
        const float tn = t - float(note) * noteLength;
        float freq = sound.notes.empty() ? sound.frequency : sound.notes[note];
        // The sweep is linear in time, 400 to 800 Hz passing 600 halfway, and is ignored when
        // there are notes.
        if (sound.notes.empty() && sound.frequencyEnd > 0.0f) freq += (sound.frequencyEnd - sound.frequency) * (t / length);
        freq *= pitch;
        // Adding up the phase, rather than computing it from t, keeps the wave free of jumps when
        // the frequency changes.
        phase += kTwoPi * freq / sampleRate;
        if (phase > kTwoPi) phase -= kTwoPi;
        float v = 0.0f;
        switch (sound.waveform) {
        case eWaveform::Sine: v = float(std::sin(phase)); break;
        case eWaveform::Square: v = phase < std::numbers::pi ? 1.0f : -1.0f; break;
        case eWaveform::Triangle: v = float(2.0 * std::abs(phase / std::numbers::pi - 1.0) - 1.0); break;
        case eWaveform::Saw: v = float(phase / std::numbers::pi - 1.0); break;
        case eWaveform::Noise:
            // Noise ignores the phase, so pitch changes only its length.
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            v = float(noise) / float(UINT32_MAX) * 2.0f - 1.0f;
            break;
        }
        out[i] = v * EnvelopeAt(sound.envelope, tn, noteLength) * sound.volume;
    }
    return out;
}

std::vector<int16_t> SoundSynth::RenderS16(const SoundDesc& sound, int sampleRate, int channels, float pitch) {
    const std::vector<float> mono = Render(sound, sampleRate, pitch);
    channels = std::max(1, channels);
    std::vector<int16_t> out(mono.size() * size_t(channels));
    for (size_t i = 0; i < mono.size(); ++i) {
        // Both ends map evenly, to 32767 and -32767, and clamping keeps louder values from
        // overflowing.
        const int16_t s = int16_t(std::lround(std::clamp(mono[i], -1.0f, 1.0f) * 32767.0f));
        for (int c = 0; c < channels; ++c) out[i * size_t(channels) + size_t(c)] = s;
    }
    return out;
}

} // namespace engine
