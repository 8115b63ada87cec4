#pragma once
// A timeline: a duration and tracks, each bound to an object by its name when played (see README.md for
// the file format). Assets live under assets/Timelines/ or inline in a template's TimelinePlayer.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/data/Json.h"
#include "engine/data/Reflect.h"

namespace engine {

enum class TimelineTrackType { Activation = 0, Animation = 1, Signal = 2, Camera = 3 };
// What an activation or camera track leaves behind when the timeline stops.
enum class TimelinePostPlayback { Revert = 0, Active = 1, Inactive = 2, LeaveAsIs = 3 };

struct TimelineClip {
    std::string name;   // a display name, for code that looks clips up
    double start = 0.0;
    double duration = 0.0;
    std::string clip;   // animation: the clip or state played on the bound animator
    double speed = 1.0; // animation
    bool loop = false;  // animation
    std::string camera; // camera: the object shown during this shot
    bool applyFootIK = true; // animation: stored and read back; our renderer has no foot IK
    KF_FIELDS(TimelineClip, name, start, duration, clip, speed, loop, camera, applyFootIK)

    double End() const { return start + duration; }
};

struct TimelineSignal {
    double time = 0.0;
    std::string name;
    KF_FIELDS(TimelineSignal, time, name)
};

// A pose of a camera track's bound object (local position, euler degrees) and, when 0 or more, a field of view.
struct TimelineCameraKey {
    double time = 0.0;
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};
    float fieldOfView = -1.0f;
    KF_FIELDS(TimelineCameraKey, time, position, rotation, fieldOfView)
};

struct TimelineTrack {
    TimelineTrackType type = TimelineTrackType::Activation;
    std::string name;   // the output name that bindings use ("Enemy"); several tracks may share one
    std::string target; // default binding: a path below the player's object, else a descendant's name
    std::vector<TimelineClip> clips;
    std::vector<TimelineSignal> signals;
    std::vector<TimelineCameraKey> keys;
    TimelinePostPlayback postPlayback = TimelinePostPlayback::Revert;
    KF_FIELDS(TimelineTrack, type, name, target, clips, signals, keys, postPlayback)
};

struct TimelineAsset {
    double duration = 0.0; // 0: the end of the last clip, signal or key
    std::vector<TimelineTrack> tracks;
    KF_FIELDS(TimelineAsset, duration, tracks)

    double Duration() const;
    bool Empty() const { return tracks.empty(); }
    // The tracks of an output name ("Enemy"), in file order.
    std::vector<TimelineTrack*> OutputTracks(const std::string& name);
    std::vector<const TimelineTrack*> OutputTracks(const std::string& name) const;
    // Every problem, each as "JSON path: message" relative to the asset's root ("$").
    std::vector<std::string> Validate(const std::string& root = "$") const;
    // Clips by start, signals and keys by time (stable); the reader does this after a successful read.
    void Normalise();

    // "Timelines/Intro" = assets/Timelines/Intro.json. A missing or bad file gives nullptr and *error naming the
    // file and every problem.
    static std::shared_ptr<const TimelineAsset> Load(const std::string& resourcePath, std::string* error = nullptr);
    // Reads and checks parsed JSON; *error holds "path: message" lines on failure.
    static bool Parse(const Json& json, TimelineAsset& out, std::string* error = nullptr);
};

// Enums are written by name ("activation", "loop") and read by name or number.
void WriteJsonValue(Json& out, const TimelineTrackType& v);
bool ReadJsonValue(const Json& j, TimelineTrackType& out, JsonReader& r);
void WriteJsonValue(Json& out, const TimelinePostPlayback& v);
bool ReadJsonValue(const Json& j, TimelinePostPlayback& out, JsonReader& r);
// A whole asset reads strictly (unknown fields are errors) and is checked, so a bad inline timeline in a
// template is a template error with its path.
void WriteJsonValue(Json& out, const TimelineAsset& v);
bool ReadJsonValue(const Json& j, TimelineAsset& out, JsonReader& r);

} // namespace engine
