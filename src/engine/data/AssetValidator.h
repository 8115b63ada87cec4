#pragma once
// Checks every asset at once (`kfight --validate`). Any folder adds a named validator, a function that appends
// errors in the form "file: JSON path: message":
//
//   KF_REGISTER_VALIDATOR("tables", [](std::vector<std::string>& errors) { ... });
//
// Built-ins run first: "json" (every .json under assets/ parses), "components" (no component name registered
// twice), "templates" (every template file builds cleanly), "scenes" (the build list names existing scenes and
// every scene file builds cleanly). A template file is a JSON file whose root is a node: only node keys, and
// at least one of "components", "children" or "template" (files under Scenes/ are scenes). Templates and
// scenes are built in a scratch engine without running any lifecycle call; the layer names they use must be
// loaded first, as at boot. A validator that throws is reported as an error and the others still run.
#include <functional>
#include <string>
#include <vector>

#include "engine/data/Reflect.h" // KF_CAT

namespace engine {

class AssetValidator {
public:
    using Validator = std::function<void(std::vector<std::string>& errors)>;

    // Returns true (for static registration); a second validator under a taken name is refused.
    static bool Register(const std::string& name, Validator validator);
    // Built-ins first, then the registered ones in registration order.
    static std::vector<std::string> Names();

    // Every error of every validator.
    static std::vector<std::string> RunAll();
    // One validator by name; an unknown name is an error.
    static std::vector<std::string> Run(const std::string& name);

    static void CheckJsonFiles(std::vector<std::string>& errors);
    static void CheckComponents(std::vector<std::string>& errors);
    static void CheckTemplates(std::vector<std::string>& errors);
    static void CheckScenes(std::vector<std::string>& errors);
};

} // namespace engine

#define KF_REGISTER_VALIDATOR(Name, ...)                                                                              \
    [[maybe_unused]] static const bool KF_CAT(kfRegisteredValidator_, __COUNTER__) =                                     \
        ::engine::AssetValidator::Register(Name, __VA_ARGS__);
