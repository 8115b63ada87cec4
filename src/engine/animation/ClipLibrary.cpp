/*
 * Loads clip libraries from JSON and holds small helpers for event calls, resource paths and
 * lower-casing names. Read fills the library, checks each clip with its events and tracks, and
 * sorts the events by time, while Parse accepts the result only if that added no error. Errors are
 * appended to a list the caller owns, each with the JSON path of the faulty value.
 */
#include "engine/animation/ClipLibrary.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Log.h"

namespace engine {

void InvokeAnimationEvent(const AnimationEventHandler& handler, const AnimationEventInfo& e, const std::string& owner) {
    if (!handler) return;
    // Assigning to a std::function destroys the callable it held, so a handler that replaces
    // itself would otherwise end its own closure while still running.
    AnimationEventHandler call = handler;
    try {
        call(e.function, e.parameter);
    } catch (const std::exception& ex) {
        // Exceptions stop here, so a throwing handler does not unwind through the code that is
        // advancing the animation.
        Log::Error("exception in animation event '", e.function, "' of '", owner, "': ", ex.what());
    } catch (...) {
        Log::Error("unknown exception in animation event '", e.function, "' of '", owner, "'");
    }
}

std::string AnimationResourcePath(const char* folder, const std::string& name) {
    if (name.find('/') != std::string::npos) return name;
    return std::string(folder) + "/" + name;
}

std::string AsciiLower(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

const AnimationClipInfo* ClipLibrary::Find(const std::string& clipName) const {
    // The returned pointer points into the clips vector: it is valid only while the library lives
    // and clips is not resized.
    for (const auto& c : clips)
        if (c.name == clipName) return &c;
    return nullptr;
}

std::shared_ptr<ClipLibrary> ClipLibrary::Read(const std::string& name, const Json& json, std::vector<std::string>& errors) {
    if (!json.is_object()) {
        errors.push_back(std::string("$: expected an object, got ") + JsonTypeName(json));
        return nullptr;
    }
    auto list = json.find("clips");
    if (list == json.end()) {
        errors.push_back("$: missing \"clips\"");
        return nullptr;
    }
    auto lib = std::make_shared<ClipLibrary>();
    lib->name = name;
    JsonReader r("$.clips");
    if (!ReadJson(*list, lib->clips, r)) {
        errors.push_back(r.ErrorText());
        return nullptr;
    }
    std::set<std::string> seen;
    for (size_t i = 0; i < lib->clips.size(); ++i) {
        AnimationClipInfo& c = lib->clips[i];
        const std::string at = "$.clips[" + std::to_string(i) + "]";
        if (c.name.empty()) errors.push_back(at + ".name: must not be empty");
        else if (!seen.insert(c.name).second) errors.push_back(at + ".name: clip '" + c.name + "' is defined twice");
        // The negated comparison also rejects NaN, which would pass a plain `length <= 0` test;
        // isfinite then catches infinity.
        if (!(c.length > 0.0f) || !std::isfinite(c.length)) errors.push_back(at + ".length: must be more than 0");
        for (size_t k = 0; k < c.events.size(); ++k) {
            const AnimationEventInfo& e = c.events[k];
            const std::string ev = at + ".events[" + std::to_string(k) + "]";
            if (e.function.empty()) errors.push_back(ev + ".function: must not be empty");
            // Both ends are allowed: in a clip of length 1.0, events at 0 and at 1.0 pass, while
            // 1.01 is reported.
            if (!(e.time >= 0.0f) || e.time > c.length) errors.push_back(ev + ".time: must be between 0 and the clip's length");
        }
        CheckClipTracks(c.tracks, c.length, at, errors);
        // Sorting comes after the checks so that the indices in error paths match the order in the
        // file. The stable sort keeps events with equal times in file order, which is also the
        // order they fire in.
        std::stable_sort(c.events.begin(), c.events.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    }
    return lib;
}

std::shared_ptr<ClipLibrary> ClipLibrary::Parse(const std::string& name, const Json& json, std::vector<std::string>& errors) {
    const size_t before = errors.size();
    auto made = Read(name, json, errors);
    return errors.size() == before ? made : nullptr;
}

} // namespace engine
