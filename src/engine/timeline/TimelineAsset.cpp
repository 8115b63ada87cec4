/*
 * Turns JSON into timeline assets in a fixed order: the shape is read strictly, the values are
 * checked, the lists are sorted, and the result is then moved to the caller, so a failed read
 * leaves the caller's asset as it was. Both ways in, Parse and ReadJsonValue, share these steps;
 * Parse reports the full list of value problems, while ReadJsonValue hands the reader the first
 * one. Load wraps Parse with the file access and puts the file's path before each problem.
 */
#include "engine/timeline/TimelineAsset.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/timeline/NamedEnum.h"

namespace engine {

namespace {

struct Problem {
    std::string path; // below the asset's root: ".tracks[0].clips[1].duration"
    std::string message;
};

// Indexed by the enum's value, so the order must follow TimelineTrackType: "signal" is entry 2 and
// Signal is 2.
const char* const kTrackTypeNames[] = {"activation", "animation", "signal", "camera"};
const char* const kPostPlaybackNames[] = {"revert", "active", "inactive", "leaveAsIs"};

// True for a vector of reflected records, whose elements must be read strictly too; a vector of
// anything else goes to ReadJson.
template <class T> struct IsRecordVector : std::false_type {};
template <class T, class A> struct IsRecordVector<std::vector<T, A>> : std::bool_constant<Reflected<T>> {};

// Declared ahead because ReadStrictFields and ReadStrict call each other, down through asset,
// tracks and clips.
template <class T> bool ReadStrict(const Json& j, T& out, JsonReader& r);

// A record's fields, each read strictly; an unknown key is an error.
template <class T> bool ReadStrictFields(const Json& j, T& out, JsonReader& r) {
    if (!j.is_object()) return r.Fail(std::string("expected an object, got ") + JsonTypeName(j)), false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        // Compares the key with each declared field name; the || stops comparing once one has
        // matched.
        std::apply([&](auto&&... f) { ((known = known || it.key() == f.name), ...); }, T::Fields());
        if (!known) {
            // The key is pushed before Fail so that the error's path ends in the unknown field
            // itself.
            r.PushKey(it.key());
            r.Fail("unknown field");
            r.Pop();
            return false;
        }
    }
    bool ok = true;
    ForEachField(out, [&](const char* name, auto& member) {
        // ForEachField has no early exit here, so after the first failure the remaining fields are
        // passed over.
        if (!ok) return;
        auto it = j.find(name);
        // An absent field keeps the value its struct gave it: a clip without "speed" stays at 1.0.
        if (it == j.end()) return;
        r.PushKey(name);
        ok = ReadStrict(*it, member, r);
        // Popped on failure as well, to keep the reader's path balanced for the callers further
        // up.
        r.Pop();
    });
    return ok;
}

// Like ReadJson, but an unknown key in any record is an error: a typo in a timeline must not pass silently.
template <class T> bool ReadStrict(const Json& j, T& out, JsonReader& r) {
    if constexpr (IsRecordVector<T>::value) {
        if (!j.is_array()) return r.Fail(std::string("expected an array, got ") + JsonTypeName(j)), false;
        T result;
        for (size_t i = 0; i < j.size(); ++i) {
            // A fresh item per element, so that fields missing in one record take their defaults
            // and not the values of the record before.
            typename T::value_type item{};
            r.PushIndex(i);
            const bool ok = ReadStrict(j[i], item, r);
            r.Pop();
            if (!ok) return false;
            result.push_back(std::move(item));
        }
        // The vector is replaced once the whole array has been read; a bad element leaves the old
        // contents.
        out = std::move(result);
        return true;
    } else if constexpr (Reflected<T> && !CustomJson<T>) {
        return ReadStrictFields(j, out, r);
    } else {
        return ReadJson(j, out, r);
    }
}

// NaN compares false with everything, so a test for "below 0" alone would let it through.
bool Finite(double v) { return std::isfinite(v); }

// Collects problems without stopping at the first. Paths carry the index in the list as it stands,
// so readers call this before Normalise: if the clips start at 5 and then at 1, ".clips[0]" still
// means the one at 5, as in the file. Overlapping clips, clips of no length and clips beyond the
// asset's duration are accepted.
std::vector<Problem> Check(const TimelineAsset& a) {
    std::vector<Problem> out;
    auto add = [&](std::string path, std::string message) { out.push_back({std::move(path), std::move(message)}); };
    if (!Finite(a.duration) || a.duration < 0.0) add(".duration", "must be 0 or more");
    for (size_t t = 0; t < a.tracks.size(); ++t) {
        const TimelineTrack& track = a.tracks[t];
        const std::string tp = ".tracks[" + std::to_string(t) + "]";
        const bool isSignal = track.type == TimelineTrackType::Signal;
        if (isSignal && !track.clips.empty()) add(tp + ".clips", "a signal track has signals, not clips");
        if (!isSignal && !track.signals.empty()) add(tp + ".signals", "only a signal track has signals");
        if (track.type != TimelineTrackType::Camera && !track.keys.empty()) add(tp + ".keys", "only a camera track has keys");
        for (size_t c = 0; c < track.clips.size(); ++c) {
            const TimelineClip& clip = track.clips[c];
            const std::string cp = tp + ".clips[" + std::to_string(c) + "]";
            if (!Finite(clip.start) || clip.start < 0.0) add(cp + ".start", "must be 0 or more");
            if (!Finite(clip.duration) || clip.duration < 0.0) add(cp + ".duration", "must be 0 or more");
            if (track.type == TimelineTrackType::Animation && clip.clip.empty()) add(cp + ".clip", "an animation clip names the clip it plays");
            // Zero and negative speeds pass; the value must just be finite.
            if (track.type == TimelineTrackType::Animation && !Finite(clip.speed)) add(cp + ".speed", "must be a finite number");
            if (track.type == TimelineTrackType::Camera && clip.camera.empty()) add(cp + ".camera", "a camera shot names its camera object");
        }
        for (size_t s = 0; s < track.signals.size(); ++s) {
            const TimelineSignal& sig = track.signals[s];
            const std::string sp = tp + ".signals[" + std::to_string(s) + "]";
            if (!Finite(sig.time) || sig.time < 0.0) add(sp + ".time", "must be 0 or more");
            if (sig.name.empty()) add(sp + ".name", "a signal needs a name");
        }
        for (size_t k = 0; k < track.keys.size(); ++k) {
            const TimelineCameraKey& key = track.keys[k];
            const std::string kp = tp + ".keys[" + std::to_string(k) + "]";
            if (!Finite(key.time) || key.time < 0.0) add(kp + ".time", "must be 0 or more");
        }
    }
    return out;
}

} // namespace

void WriteJsonValue(Json& out, const TimelineTrackType& v) { detail::WriteNamedEnum(out, v, kTrackTypeNames); }
bool ReadJsonValue(const Json& j, TimelineTrackType& out, JsonReader& r) { return detail::ReadNamedEnum(j, out, r, kTrackTypeNames); }
void WriteJsonValue(Json& out, const TimelinePostPlayback& v) { detail::WriteNamedEnum(out, v, kPostPlaybackNames); }
bool ReadJsonValue(const Json& j, TimelinePostPlayback& out, JsonReader& r) { return detail::ReadNamedEnum(j, out, r, kPostPlaybackNames); }

void WriteJsonValue(Json& out, const TimelineAsset& v) {
    out = Json::object();
    WriteJson(out["duration"], v.duration);
    WriteJson(out["tracks"], v.tracks);
}

bool ReadJsonValue(const Json& j, TimelineAsset& out, JsonReader& r) {
    TimelineAsset a;
    // Goes straight to the fields, past the CustomJson test that ReadStrict makes.
    if (!ReadStrictFields(j, a, r)) return false; // the shape, before the checks of its values
    const auto problems = Check(a);
    if (!problems.empty()) {
        r.PushKey(problems.front().path.substr(1)); // the path without its leading dot
        r.Fail(problems.front().message);
        r.Pop();
        return false;
    }
    a.Normalise();
    out = std::move(a);
    return true;
}

// The pointers lead into the tracks vector, so adding or removing tracks makes them invalid. The
// result is empty if no track has the name.
std::vector<TimelineTrack*> TimelineAsset::OutputTracks(const std::string& name) {
    std::vector<TimelineTrack*> out;
    for (TimelineTrack& t : tracks)
        if (t.name == name) out.push_back(&t);
    return out;
}

std::vector<const TimelineTrack*> TimelineAsset::OutputTracks(const std::string& name) const {
    std::vector<const TimelineTrack*> out;
    for (const TimelineTrack& t : tracks)
        if (t.name == name) out.push_back(&t);
    return out;
}

double TimelineAsset::Duration() const {
    // A positive duration wins even if clips run past it. Otherwise the latest moment counts: a
    // clip from 2 lasting 3 and a signal at 6 give 6.
    if (duration > 0.0) return duration;
    double end = 0.0;
    for (const TimelineTrack& t : tracks) {
        for (const TimelineClip& c : t.clips) end = std::max(end, c.End());
        for (const TimelineSignal& s : t.signals) end = std::max(end, s.time);
        for (const TimelineCameraKey& k : t.keys) end = std::max(end, k.time);
    }
    return end;
}

std::vector<std::string> TimelineAsset::Validate(const std::string& root) const {
    std::vector<std::string> out;
    for (const Problem& p : Check(*this)) out.push_back(root + p.path + ": " + p.message);
    return out;
}

// The player relies on this order: it takes the last clip in the list that holds a time, and walks
// camera keys forward. Entries with equal times keep their file order, so of two clips with the
// same start the later one in the file wins. Tracks are not reordered.
void TimelineAsset::Normalise() {
    for (TimelineTrack& t : tracks) {
        std::stable_sort(t.clips.begin(), t.clips.end(), [](const TimelineClip& a, const TimelineClip& b) { return a.start < b.start; });
        std::stable_sort(t.signals.begin(), t.signals.end(), [](const TimelineSignal& a, const TimelineSignal& b) { return a.time < b.time; });
        std::stable_sort(t.keys.begin(), t.keys.end(), [](const TimelineCameraKey& a, const TimelineCameraKey& b) { return a.time < b.time; });
    }
}

bool TimelineAsset::Parse(const Json& json, TimelineAsset& out, std::string* error) {
    JsonReader r;
    TimelineAsset a;
    if (!ReadStrictFields(json, a, r)) {
        if (error) *error = r.ErrorText();
        return false;
    }
    // Every problem of the values at once, one per line.
    const auto problems = a.Validate();
    if (!problems.empty()) {
        if (error) {
            error->clear();
            for (size_t i = 0; i < problems.size(); ++i) *error += (i ? "\n" : "") + problems[i];
        }
        return false;
    }
    a.Normalise();
    out = std::move(a);
    return true;
}

std::shared_ptr<const TimelineAsset> TimelineAsset::Load(const std::string& resourcePath, std::string* error) {
    std::string why;
    auto json = Resources::LoadJson(resourcePath, &why); // logs a missing or unparsable file itself
    if (!json) {
        if (error) *error = why;
        return nullptr;
    }
    auto asset = std::make_shared<TimelineAsset>();
    if (!Parse(*json, *asset, &why)) {
        // One line per problem, each naming the file.
        std::string message;
        size_t from = 0;
        // The <= gives one line even for an empty text. For "ab\ncd" the first pass takes 0 to 2,
        // the second 3 to 5, and from = 6 then ends the loop before substr could be given a
        // position past the end.
        while (from <= why.size()) {
            const size_t end = std::min(why.find('\n', from), why.size());
            const std::string line = Resources::FilePath(resourcePath) + ": " + why.substr(from, end - from);
            Log::Error(line);
            message += (message.empty() ? "" : "\n") + line;
            from = end + 1;
        }
        if (error) *error = message;
        return nullptr;
    }
    return asset;
}

} // namespace engine
