#pragma once
// Clips swapped into a controller: every state whose clip is `base` plays `clip` instead. One file,
// assets/Animation/Overrides/<Name>.json:
//   {"controller":"<Name>","overrides":[{"base":"combat_01","clip":"Corvin_combat_01"}]}
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "engine/data/Reflect.h"

namespace engine {

struct ClipOverride {
    std::string base;
    std::string clip;
    KF_FIELDS(ClipOverride, base, clip)
};

class AnimatorOverrideSet {
public:
    static constexpr const char* kFolder = "Animation/Overrides";

    std::string name;
    std::string controller;
    std::vector<ClipOverride> overrides;

    // The clip that replaces `base`, or nullptr.
    const std::string* Find(const std::string& base) const;

    // Reads a set; every problem goes to errors with its JSON path. One with errors is not made.
    static std::shared_ptr<AnimatorOverrideSet> Parse(const std::string& name, const Json& json, std::vector<std::string>& errors);
    // Reads what can be read, problems and all; null only when the file holds no override list.
    static std::shared_ptr<AnimatorOverrideSet> Read(const std::string& name, const Json& json, std::vector<std::string>& errors);
};

} // namespace engine
