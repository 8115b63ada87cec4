/*
 * Holds a controller's data, answers lookups on it and builds it from JSON. States are addressed
 * by their index in the list, and -1 stands for no state throughout. Read fills the object and
 * collects problems as it goes, while Parse wraps it and gives back only an object that added no
 * errors. Because Read can return a controller with problems, the lookups tolerate unknown names
 * and duplicates.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace engine {

int AnimatorController::StringToHash(std::string_view stateName) {
    uint32_t h = 2166136261u;
    // Unsigned arithmetic wraps by definition, and reading the bytes as unsigned char keeps those
    // above 127 from being sign-extended. The result can be negative once converted to int.
    for (unsigned char c : stateName) h = (h ^ c) * 16777619u;
    return static_cast<int>(h);
}

// With duplicate names the first state wins.
int AnimatorController::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return int(i);
    return -1;
}

int AnimatorController::FindState(int hash) const {
    // Hashes every name on each call until one matches; if two names share a hash, the lower index
    // is returned.
    for (size_t i = 0; i < states.size(); ++i)
        if (StringToHash(states[i].name) == hash) return int(i);
    return -1;
}

int AnimatorController::DefaultStateIndex() const {
    if (states.empty()) return -1;
    if (defaultState.empty()) return 0;
    // A default that names no state gives -1, which max turns into the first state.
    return std::max(0, FindState(defaultState));
}

// List order decides: an entry with an empty from placed before a more specific one for the same
// trigger hides it.
const AnimatorTriggerInfo* AnimatorController::FindTrigger(std::string_view trigger, int fromState) const {
    for (const auto& t : triggers)
        if (t.trigger == trigger && (t.from.empty() || FindState(t.from) == fromState)) return &t;
    return nullptr;
}

// Looks at the name alone, whatever state the transitions leave from.
bool AnimatorController::DeclaresTrigger(std::string_view trigger) const {
    return std::any_of(triggers.begin(), triggers.end(), [&](const auto& t) { return t.trigger == trigger; });
}

std::vector<std::string> AnimatorController::ClipNames() const {
    std::vector<std::string> out;
    // Keeps the order of first use: clips walk, idle, walk give walk, idle.
    for (const auto& s : states)
        if (!s.clip.empty() && std::find(out.begin(), out.end(), s.clip) == out.end()) out.push_back(s.clip);
    return out;
}

std::shared_ptr<AnimatorController> AnimatorController::Read(const std::string& name, const Json& json,
                                                             std::vector<std::string>& errors) {
    if (!json.is_object()) {
        errors.push_back(std::string("$: expected an object, got ") + JsonTypeName(json));
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    c->name = name;
    // Optional, and a value that cannot be read is recorded without stopping, so the remaining
    // problems are reported in the same run.
    if (auto d = json.find("defaultState"); d != json.end()) {
        JsonReader r("$.defaultState");
        if (!ReadJson(*d, c->defaultState, r)) errors.push_back(r.ErrorText());
    }
    auto list = json.find("states");
    // Without a readable state list nothing further can be checked, so this and the next failure
    // end the read.
    if (list == json.end()) {
        errors.push_back("$: missing \"states\"");
        return nullptr;
    }
    JsonReader r("$.states");
    if (!ReadJson(*list, c->states, r)) {
        errors.push_back(r.ErrorText());
        return nullptr;
    }
    std::set<std::string> seen;
    for (size_t i = 0; i < c->states.size(); ++i) {
        const AnimatorStateInfo& s = c->states[i];
        const std::string at = "$.states[" + std::to_string(i) + "]";
        if (s.name.empty()) errors.push_back(at + ".name: must not be empty");
        else if (!seen.insert(s.name).second) errors.push_back(at + ".name: state '" + s.name + "' is defined twice");
        // Written as a negated comparison so that NaN, for which every comparison is false, is
        // caught too; isfinite rejects infinity.
        if (!(s.speed >= 0.0f) || !std::isfinite(s.speed)) errors.push_back(at + ".speed: must be 0 or more");
    }
    if (auto t = json.find("triggers"); t != json.end()) {
        JsonReader tr("$.triggers");
        if (!ReadJson(*t, c->triggers, tr)) errors.push_back(tr.ErrorText());
    }
    // Runs after the states are loaded, since from and to are checked against them. An empty from
    // is valid and means any state.
    for (size_t i = 0; i < c->triggers.size(); ++i) {
        const AnimatorTriggerInfo& t = c->triggers[i];
        const std::string at = "$.triggers[" + std::to_string(i) + "]";
        if (t.trigger.empty()) errors.push_back(at + ".trigger: must not be empty");
        if (c->FindState(t.to) < 0) errors.push_back(at + ".to: no state is named '" + t.to + "'");
        if (!t.from.empty() && c->FindState(t.from) < 0) errors.push_back(at + ".from: no state is named '" + t.from + "'");
        if (!(t.fade >= 0.0f) || !std::isfinite(t.fade)) errors.push_back(at + ".fade: must be 0 or more");
    }
    // An empty default is not an error; DefaultStateIndex then picks the first state.
    if (!c->defaultState.empty() && c->FindState(c->defaultState) < 0)
        errors.push_back("$.defaultState: no state is named '" + c->defaultState + "'");
    return c;
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(const std::string& name, const Json& json,
                                                              std::vector<std::string>& errors) {
    // The caller's list may already hold errors from elsewhere, so only growth during this read
    // counts as failure.
    const size_t before = errors.size();
    auto made = Read(name, json, errors);
    return errors.size() == before ? made : nullptr;
}

} // namespace engine
