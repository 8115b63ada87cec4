/*
 * Turns the sounds JSON into descriptions and looks them up by clip name. Load reads the file and
 * passes it to Parse, which checks each entry on its own, collects errors with their JSON path and
 * passes the faultless ones to Add. Find then serves playback and falls back to the built-in blip.
 * The validator at the end runs the same Parse on a library of its own, so both report the same
 * problems.
 */
#include "engine/audio/SoundLibrary.h"

#include "engine/core/Log.h"
#include "engine/data/AssetValidator.h"
#include "engine/data/Resources.h"

namespace engine {

namespace {
struct WaveName {
    const char* name;
    eWaveform wave;
};
// Names are matched exactly, including case. A new waveform also needs its name in the error text
// in Parse and a case in SoundSynth::Render.
constexpr WaveName kWaves[] = {{"sine", eWaveform::Sine},
                               {"square", eWaveform::Square},
                               {"triangle", eWaveform::Triangle},
                               {"saw", eWaveform::Saw},
                               {"noise", eWaveform::Noise}};

// Checks one entry and remembers whether it had a problem: any Error call clears Ok, which decides
// whether the entry is added. It holds a reference to the caller's error list, so it must not
// outlive that list.
class EntryReader {
public:
    EntryReader(std::string path, std::vector<std::string>& errors) : mPath(std::move(path)), mErrors(errors) {}
    bool Ok() const { return mOk; }
    void Error(const std::string& where, const std::string& what) {
        mErrors.push_back(mPath + where + ": " + what);
        mOk = false;
    }
    // Reads an optional number; a missing key leaves the default in out, and a bad value leaves it
    // untouched. Both limits are allowed values. The path is built from parts: entry
    // "$.sounds[2]", prefix ".envelope" and key "attack" give "$.sounds[2].envelope.attack".
    void Number(const Json& obj, const char* key, const std::string& prefix, float& out, float lo, float hi) {
        auto it = obj.find(key);
        if (it == obj.end()) return;
        const std::string where = prefix + "." + key;
        if (!it->is_number()) return Error(where, std::string("expected a number, got ") + JsonTypeName(*it));
        const double v = it->get<double>();
        if (v < lo || v > hi) return Error(where, "must be between " + FormatFloat(lo) + " and " + FormatFloat(hi));
        out = float(v);
    }

private:
    std::string mPath;
    std::vector<std::string>& mErrors;
    bool mOk = true;
};
} // namespace

SoundLibrary::SoundLibrary() {
    mBlip.name = "default blip";
    mBlip.waveform = eWaveform::Square;
    mBlip.frequency = 660.0f;
    mBlip.duration = 0.06f;
    // Attack, decay, sustain level and release, in that order: of the 60 ms, 18 ms remain at half
    // level between decay and release.
    mBlip.envelope = SoundEnvelope{0.002f, 0.02f, 0.5f, 0.02f};
    mBlip.volume = 0.4f;
}

bool SoundLibrary::Load(const std::string& resourcePath) {
    auto json = Resources::LoadJson(resourcePath);
    if (!json) return false; // Resources has reported why
    std::vector<std::string> errors;
    // Parse adds to what is already loaded, and a false result can still mean that some sounds
    // were added.
    const bool ok = Parse(*json, errors);
    for (const auto& e : errors) Log::Error(Resources::FilePath(resourcePath), ": ", e);
    return ok;
}

bool SoundLibrary::Parse(const Json& json, std::vector<std::string>& errors) {
    // The caller's list may already hold errors, so success means that none were added, not that
    // the list is empty.
    const size_t before = errors.size();
    if (!json.is_object()) {
        errors.push_back(std::string("$: expected an object, got ") + JsonTypeName(json));
        return false;
    }
    auto list = json.find("sounds");
    if (list == json.end() || !list->is_array()) {
        errors.push_back(list == json.end() ? std::string("$: missing \"sounds\"")
                                            : std::string("$.sounds: expected an array, got ") + JsonTypeName(*list));
        return false;
    }
    std::set<std::string> seen;
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& j = (*list)[i];
        EntryReader r("$.sounds[" + std::to_string(i) + "]", errors);
        if (!j.is_object()) {
            r.Error("", std::string("expected an object, got ") + JsonTypeName(j));
            continue;
        }
        SoundDesc d;
        auto name = j.find("name");
        if (name == j.end() || !name->is_string() || name->get<std::string>().empty()) {
            r.Error(".name", "expected a non-empty string");
            // Without a name the entry is dropped at once and its other fields are not checked.
            // Later problems do not stop the checks, so one run reports them together.
            continue;
        }
        d.name = name->get<std::string>();
        // The second definition is the one refused, even if the first was faulty and never added.
        // The set covers this call only, so another Parse may replace a sound of the same name.
        if (!seen.insert(d.name).second) r.Error(".name", "sound '" + d.name + "' is defined twice");
        if (auto w = j.find("waveform"); w != j.end()) {
            bool found = false;
            if (w->is_string())
                for (const auto& wn : kWaves)
                    if (w->get<std::string>() == wn.name) {
                        d.waveform = wn.wave;
                        found = true;
                    }
            // A waveform that is not a string ends up here too, since found stays false.
            if (!found) r.Error(".waveform", "expected one of sine, square, triangle, saw, noise");
        }
        r.Number(j, "frequency", "", d.frequency, 20.0f, 20000.0f);
        // Zero is allowed here, unlike for frequency, because it means no sweep.
        r.Number(j, "frequencyEnd", "", d.frequencyEnd, 0.0f, 20000.0f);
        r.Number(j, "duration", "", d.duration, 0.001f, 60.0f);
        r.Number(j, "volume", "", d.volume, 0.0f, 1.0f);
        if (auto n = j.find("notes"); n != j.end()) {
            if (!n->is_array()) r.Error(".notes", std::string("expected an array, got ") + JsonTypeName(*n));
            else
                for (size_t k = 0; k < n->size(); ++k) {
                    const Json& f = (*n)[k];
                    // The type is tested first, because the conversions after it need a number.
                    if (!f.is_number() || f.get<double>() < 20.0 || f.get<double>() > 20000.0)
                        r.Error(".notes[" + std::to_string(k) + "]", "expected a frequency between 20 and 20000");
                    else d.notes.push_back(f.get<float>());
                }
        }
        if (auto e = j.find("envelope"); e != j.end()) {
            if (!e->is_object()) r.Error(".envelope", std::string("expected an object, got ") + JsonTypeName(*e));
            else {
                r.Number(*e, "attack", ".envelope", d.envelope.attack, 0.0f, 60.0f);
                r.Number(*e, "decay", ".envelope", d.envelope.decay, 0.0f, 60.0f);
                r.Number(*e, "sustain", ".envelope", d.envelope.sustain, 0.0f, 1.0f);
                r.Number(*e, "release", ".envelope", d.envelope.release, 0.0f, 60.0f);
            }
        }
        if (r.Ok()) Add(std::move(d));
    }
    return errors.size() == before;
}

void SoundLibrary::Add(SoundDesc desc) {
    // The key is copied first because desc is moved from in the next statement. An existing sound
    // of that name is overwritten.
    std::string name = desc.name;
    mSounds[name] = std::move(desc);
}

const SoundDesc& SoundLibrary::Find(const std::string& name) const {
    auto it = mSounds.find(name);
    if (it != mSounds.end()) return it->second;
    // The set of reported names is mutable so that this const lookup can warn once per name.
    // Unknown clips all get the blip under its own name, so the mixer backend shares its chunks
    // among them.
    if (mReported.insert(name).second) Log::Warning("audio: no sound named '", name, "'; playing the default blip");
    return mBlip;
}

std::vector<std::string> SoundLibrary::Names() const {
    std::vector<std::string> out;
    // Sorted by name, as the map is; the default blip is not included.
    for (auto& [name, d] : mSounds) out.push_back(name);
    return out;
}

// `kfight --validate`: the placeholder sounds.
KF_REGISTER_VALIDATOR("sounds", [](std::vector<std::string>& errors) {
    const std::string path = SoundLibrary::kResourcePath;
    auto json = Resources::LoadJson(path, errors);
    if (!json) return;
    SoundLibrary scratch;
    // Collected apart from errors so that the file path can be put before each message.
    std::vector<std::string> local;
    scratch.Parse(*json, local);
    for (const auto& e : local) errors.push_back(Resources::FilePath(path) + ": " + e);
})

} // namespace engine
