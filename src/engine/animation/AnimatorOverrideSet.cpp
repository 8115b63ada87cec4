/*
 * Turns the JSON of an override set into an AnimatorOverrideSet and looks up replacement clips in
 * it. Read does the parsing and appends problems to the caller's list, still returning a set when
 * only single entries are wrong. Parse wraps Read and drops the result if that call added an
 * error. Find then searches the loaded list by exact name.
 */
#include "engine/animation/AnimatorOverrideSet.h"

#include <set>

namespace engine {

const std::string* AnimatorOverrideSet::Find(const std::string& base) const {
    // Linear search in file order, so if Read let a duplicate base through, the first entry wins.
    for (const auto& o : overrides)
        if (o.base == base) return &o.clip;
    return nullptr;
}

std::shared_ptr<AnimatorOverrideSet> AnimatorOverrideSet::Read(const std::string& name, const Json& json,
                                                               std::vector<std::string>& errors) {
    if (!json.is_object()) {
        errors.push_back(std::string("$: expected an object, got ") + JsonTypeName(json));
        return nullptr;
    }
    auto set = std::make_shared<AnimatorOverrideSet>();
    set->name = name;
    // The controller is optional here: absence is no error, and a bad value is reported without
    // stopping the read.
    if (auto c = json.find("controller"); c != json.end()) {
        JsonReader r("$.controller");
        if (!ReadJson(*c, set->controller, r)) errors.push_back(r.ErrorText());
    }
    auto list = json.find("overrides");
    if (list == json.end()) {
        errors.push_back("$: missing \"overrides\"");
        return nullptr;
    }
    JsonReader r("$.overrides");
    if (!ReadJson(*list, set->overrides, r)) {
        errors.push_back(r.ErrorText());
        return nullptr;
    }
    std::set<std::string> seen;
    for (size_t i = 0; i < set->overrides.size(); ++i) {
        const ClipOverride& o = set->overrides[i];
        const std::string at = "$.overrides[" + std::to_string(i) + "]";
        // An empty base never enters seen, so two empty ones are reported as empty, not as
        // duplicates.
        if (o.base.empty()) errors.push_back(at + ".base: must not be empty");
        else if (!seen.insert(o.base).second) errors.push_back(at + ".base: '" + o.base + "' is overridden twice");
        if (o.clip.empty()) errors.push_back(at + ".clip: must not be empty");
    }
    return set;
}

std::shared_ptr<AnimatorOverrideSet> AnimatorOverrideSet::Parse(const std::string& name, const Json& json,
                                                                std::vector<std::string>& errors) {
    const size_t before = errors.size();
    auto made = Read(name, json, errors);
    // Counts are compared because errors may already hold problems from earlier calls.
    return errors.size() == before ? made : nullptr;
}

} // namespace engine
