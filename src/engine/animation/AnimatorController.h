#pragma once
// A state machine as data: states with a clip, loop flag and speed, and the state it starts in. One file,
// assets/Animation/Controllers/<Name>.json:
//   {"defaultState":"idle","states":[{"name":"idle","clip":"idle","loop":true,"speed":1.0}]}
// A state's loop may be left out: the clip's own loop flag is used. Transitions are the caller's (Play and
// CrossFade), except triggers: "triggers":[{"trigger":"ShowCoin","from":"Show","to":"ShowCoin","fade":0}]
// moves from `from` (empty: any state) to `to` when the trigger is set (Animator::SetTrigger); fade is a
// cross-fade as a fraction of the state left (0: the new state starts at once).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "engine/data/Reflect.h"

namespace engine {

struct AnimatorStateInfo {
    std::string name;
    std::string clip;         // empty: the state plays no clip
    std::optional<bool> loop; // unset: the clip's loop flag
    float speed = 1.0f;
    KF_FIELDS(AnimatorStateInfo, name, clip, loop, speed)
};

struct AnimatorTriggerInfo {
    std::string trigger;
    std::string from; // empty: from any state
    std::string to;
    float fade = 0.0f;
    KF_FIELDS(AnimatorTriggerInfo, trigger, from, to, fade)
};

class AnimatorController {
public:
    static constexpr const char* kFolder = "Animation/Controllers";

    std::string name;
    std::string defaultState; // empty: the first state
    std::vector<AnimatorStateInfo> states;
    std::vector<AnimatorTriggerInfo> triggers;

    // Stable hash of a state name (32-bit FNV-1a); the name and hash forms of Play reach the same state.
    static int StringToHash(std::string_view stateName);

    // Index of a state by name or hash, -1 when none.
    int FindState(std::string_view stateName) const;
    int FindState(int hash) const;
    int DefaultStateIndex() const;
    // The first trigger transition named `trigger` that leaves state `fromState`; null when none.
    const AnimatorTriggerInfo* FindTrigger(std::string_view trigger, int fromState) const;
    bool DeclaresTrigger(std::string_view trigger) const;
    // The clip names of the states, first occurrence first (the controller's clip list).
    std::vector<std::string> ClipNames() const;

    // Reads a controller; every problem goes to errors with its JSON path. One with errors is not made.
    static std::shared_ptr<AnimatorController> Parse(const std::string& name, const Json& json, std::vector<std::string>& errors);
    // Reads what can be read, problems and all; null only when the file holds no state list.
    static std::shared_ptr<AnimatorController> Read(const std::string& name, const Json& json, std::vector<std::string>& errors);
};

} // namespace engine
