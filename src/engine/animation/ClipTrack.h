#pragma once
// A clip's tracks on named children: each keys one property of the animator's object or of a child below it
// (`target`, a path like "Card/Glow"), so a state can show, fade, scale or move widgets from data.
//   {"target":"Glow","property":"alpha","keys":[{"time":0,"value":[0]},{"time":0.3,"value":[1]}]}
// Properties (the same as a TweenAnimation's): "active" (value.x != 0; held from key to key, children only),
// "alpha" (a CanvasGroup, else a Graphic), "scale" (uniform, value.x), "position" (the rect's anchored
// position, x and y). The others blend linearly between keys; before the first key and after the last the
// nearest key holds.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/data/Reflect.h"

namespace engine {

class GameObject;

struct ClipTrackKey {
    float time = 0.0f; // seconds into the clip
    glm::vec2 value{0.0f};
    KF_FIELDS(ClipTrackKey, time, value)
};

struct ClipTrack {
    std::string target; // "" for the animator's own object
    std::string property;
    std::vector<ClipTrackKey> keys; // in time order
    KF_FIELDS(ClipTrack, target, property, keys)

    glm::vec2 Sample(float time) const;
    bool Stepped() const { return property == "active"; }
};

bool IsTrackProperty(const std::string& property);
// Sets one property of an object; false when the object has nothing that property moves.
bool ApplyTrackValue(GameObject& object, const std::string& property, glm::vec2 value);
// The problems of a clip's tracks, each "<at>.tracks[i]...: message"; length is the clip's.
void CheckClipTracks(const std::vector<ClipTrack>& tracks, float length, const std::string& at, std::vector<std::string>& errors);

} // namespace engine
