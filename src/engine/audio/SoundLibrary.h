#pragma once
// The game's placeholder sounds: each clip name maps to a generated tone described in
// assets/Audio/Sounds.json (format in assets/Audio/README.md). An unknown clip is reported once and plays a
// short default blip.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/data/Json.h"

namespace engine {

enum class eWaveform { Sine = 0, Square = 1, Triangle = 2, Saw = 3, Noise = 4 };

struct SoundEnvelope {
    float attack = 0.005f;  // seconds from silence to full
    float decay = 0.05f;    // seconds from full down to the sustain level
    float sustain = 0.7f;   // level held (0..1)
    float release = 0.05f;  // seconds fading out at the end
};

struct SoundDesc {
    std::string name;
    eWaveform waveform = eWaveform::Sine;
    float frequency = 440.0f;    // Hz
    float frequencyEnd = 0.0f;   // Hz at the end (a sweep); 0 keeps the frequency
    std::vector<float> notes;    // optional: frequencies played one after another, each its own envelope
    float duration = 0.1f;       // seconds
    SoundEnvelope envelope;
    float volume = 1.0f;         // 0..1
};

class SoundLibrary {
public:
    static constexpr const char* kResourcePath = "Audio/Sounds";

    // The default blip alone.
    SoundLibrary();

    // Loads assets/Audio/Sounds.json; problems are reported with the JSON path and the good entries are kept.
    bool Load(const std::string& resourcePath = kResourcePath);
    // Reads a sounds file; every problem goes to errors. Entries with problems are skipped.
    bool Parse(const Json& json, std::vector<std::string>& errors);

    void Add(SoundDesc desc);
    bool Has(const std::string& name) const { return mSounds.count(name) != 0; }
    // The clip, or the default blip (reported once per unknown name).
    const SoundDesc& Find(const std::string& name) const;
    const SoundDesc& DefaultBlip() const { return mBlip; }
    std::vector<std::string> Names() const;

private:
    std::map<std::string, SoundDesc> mSounds;
    SoundDesc mBlip;
    mutable std::set<std::string> mReported;
};

} // namespace engine
