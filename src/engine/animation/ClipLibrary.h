#pragma once
// Animation clips as data: name, length, loop, timed events and tracks on named children. A library is one file,
// assets/Animation/Clips/<Name>.json:
//   {"clips":[{"name":"idle","length":1.0,"loop":true,"events":[{"time":0.2,"function":"OnHit","parameter":""}]}]}
// There is no pose data: the renderer poses its puppets from the clip name and time.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/ClipTrack.h"
#include "engine/data/Json.h"
#include "engine/data/Reflect.h"

namespace engine {

struct AnimationEventInfo {
    float time = 0.0f; // seconds into the clip
    std::string function;
    std::string parameter;
    KF_FIELDS(AnimationEventInfo, time, function, parameter)
};

// What animators and clip players call for their events: (function, parameter).
using AnimationEventHandler = std::function<void(const std::string& function, const std::string& parameter)>;
// Calls a copy of the handler (it may replace itself) and logs what it throws with the owner's name.
void InvokeAnimationEvent(const AnimationEventHandler& handler, const AnimationEventInfo& e, const std::string& owner);

struct AnimationClipInfo {
    std::string name;
    float length = 1.0f; // seconds
    bool loop = false;
    std::vector<AnimationEventInfo> events; // sorted by time once loaded
    std::vector<ClipTrack> tracks;          // read by the animator (see ClipTrack.h)
    KF_FIELDS(AnimationClipInfo, name, length, loop, events, tracks)
};

class ClipLibrary {
public:
    static constexpr const char* kFolder = "Animation/Clips";

    std::string name;
    std::vector<AnimationClipInfo> clips;

    // Exact name; nullptr when absent.
    const AnimationClipInfo* Find(const std::string& clipName) const;

    // Reads a library; every problem goes to errors with its JSON path. A library with errors is not made.
    static std::shared_ptr<ClipLibrary> Parse(const std::string& name, const Json& json, std::vector<std::string>& errors);
    // Reads what can be read, problems and all (for checks that look at the names a broken file gives);
    // null only when the file holds no clip list.
    static std::shared_ptr<ClipLibrary> Read(const std::string& name, const Json& json, std::vector<std::string>& errors);
};

// "Fighter" -> "Animation/Clips/Fighter"; a name holding a '/' is taken as a resource path already.
std::string AnimationResourcePath(const char* folder, const std::string& name);
// Lowers ASCII letters only (names are compared the same whatever the locale).
std::string AsciiLower(const std::string& s);

} // namespace engine
