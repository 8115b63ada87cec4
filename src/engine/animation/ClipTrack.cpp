/*
 * Evaluates keyed tracks, writes their values to scene objects and checks tracks read from JSON.
 * Sample turns a time into a two-component value, which ApplyTrackValue interprets by property
 * name, using only x for all but position. CheckClipTracks reports bad properties, targets and key
 * times; Sample relies on the time order it checks.
 */
#include "engine/animation/ClipTrack.h"

#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

glm::vec2 ClipTrack::Sample(float time) const {
    if (keys.empty()) return glm::vec2(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    // Finds the first key later than time, so a is the last key already reached. With keys 0 at 0
    // s and 1 at 0.3 s, time 0.15 gives 0.5. Where two keys share a time, the later one wins from
    // that moment, which makes a jump.
    for (size_t i = 1; i < keys.size(); ++i) {
        const ClipTrackKey& b = keys[i];
        if (time >= b.time) continue;
        const ClipTrackKey& a = keys[i - 1];
        // A stepped track holds a's value right up to b's time, since a blended value such as 0.1
        // would already count as active.
        if (Stepped() || b.time <= a.time) return a.value;
        return glm::mix(a.value, b.value, (time - a.time) / (b.time - a.time));
    }
    return keys.back().value;
}

bool IsTrackProperty(const std::string& property) {
    // This list must match the branches of ApplyTrackValue: a name missing here is reported by
    // CheckClipTracks, and one missing there makes the apply return false.
    return property == "active" || property == "alpha" || property == "scale" || property == "position";
}

bool ApplyTrackValue(GameObject& object, const std::string& property, glm::vec2 value) {
    if (property == "scale") {
        object.GetTransform().SetLocalScale(glm::vec3(value.x, value.x, 1.0f));
    } else if (property == "alpha") {
        // A CanvasGroup takes precedence; the object's Graphic is changed only when there is no
        // group.
        if (auto* group = object.GetComponent<ui::CanvasGroup>()) group->SetAlpha(value.x);
        else if (auto* graphic = object.GetComponent<ui::Graphic>()) graphic->SetAlpha(value.x);
        else return false;
    } else if (property == "position") {
        auto* rect = object.GetComponent<ui::RectTransform>();
        if (rect == nullptr) return false;
        rect->SetAnchoredPosition(value);
    } else if (property == "active") {
        const bool on = value.x != 0.0f;
        // SetActive is called only on a real change, so applying the same value again has no
        // effect on the object.
        if (object.ActiveSelf() != on) object.SetActive(on);
    } else {
        return false;
    }
    return true;
}

void CheckClipTracks(const std::vector<ClipTrack>& tracks, float length, const std::string& at, std::vector<std::string>& errors) {
    for (size_t i = 0; i < tracks.size(); ++i) {
        const ClipTrack& t = tracks[i];
        const std::string path = at + ".tracks[" + std::to_string(i) + "]";
        if (!IsTrackProperty(t.property))
            errors.push_back(path + ".property: '" + t.property + "' is not one of active, alpha, scale, position");
        else if (t.property == "active" && t.target.empty())
            errors.push_back(path + ".target: an active track needs a child (an animator cannot switch its own object)");
        if (t.keys.empty()) errors.push_back(path + ".keys: must hold at least one key");
        for (size_t k = 0; k < t.keys.size(); ++k) {
            const float time = t.keys[k].time;
            const std::string key = path + ".keys[" + std::to_string(k) + "].time";
            // The negated test also rejects NaN. A key out of range gets only that error, and
            // order is checked just against the key before it; equal times are allowed.
            if (!(time >= 0.0f) || time > length) errors.push_back(key + ": must be between 0 and the clip's length");
            else if (k > 0 && time < t.keys[k - 1].time) errors.push_back(key + ": keys must be in time order");
        }
    }
}

} // namespace engine
