#pragma once
// A state machine as data: states with a clip, loop flag and speed, and the state it starts in. One file,
// assets/Animation/Controllers/<Name>.json:
//   {"defaultState":"idle","states":[{"name":"idle","clip":"idle","loop":true,"speed":1.0}]}
// A state's loop may be left out: the clip's own loop flag is used. Transitions are the caller's (Play and
// CrossFade); there are no parameters or conditions.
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

class AnimatorController {
public:
    static constexpr const char* kFolder = "Animation/Controllers";

    std::string name;
    std::string defaultState; // empty: the first state
    std::vector<AnimatorStateInfo> states;

    // Stable hash of a state name (32-bit FNV-1a); the name and hash forms of Play reach the same state.
    static int StringToHash(std::string_view stateName);

    // Index of a state by name or hash, -1 when none.
    int FindState(std::string_view stateName) const;
    int FindState(int hash) const;
    int DefaultStateIndex() const;
    // The clip names of the states, first occurrence first (the controller's clip list).
    std::vector<std::string> ClipNames() const;

    // Reads a controller; every problem goes to errors with its JSON path. One with errors is not made.
    static std::shared_ptr<AnimatorController> Parse(const std::string& name, const Json& json, std::vector<std::string>& errors);
    // Reads what can be read, problems and all; null only when the file holds no state list.
    static std::shared_ptr<AnimatorController> Read(const std::string& name, const Json& json, std::vector<std::string>& errors);
};

} // namespace engine
