#pragma once
// Loads the layer names and the collision matrix (assets/Settings/Layers.json) into engine::Layers:
//   {"layers":{"8":"PLAYER",...},"ignoreCollisions":[["PLAYER","PLAYER"],["UI","*"]]}
// The file is the whole truth: layers it does not name are unnamed, every pair collides unless listed
// ("*" is every layer). All or nothing: on any problem Layers is left as it was and every problem is
// reported ("Settings/Layers.json: $.layers.40: layer index must be 0 to 31").
#include <string>
#include <vector>

#include "engine/data/Json.h"

namespace engine {

class LayerSettings {
public:
    static constexpr const char* kResourcePath = "Settings/Layers";

    // Reads the resource and applies it; problems are logged as errors and returned through `errors`.
    static bool Load(const std::string& resourcePath = kResourcePath, std::vector<std::string>* errors = nullptr);
    // Checks and applies parsed JSON; `file` names it in messages. Nothing is logged.
    static bool Apply(const Json& json, const std::string& file, std::vector<std::string>* errors = nullptr);
};

} // namespace engine
