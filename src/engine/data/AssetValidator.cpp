/*
 * Runs named checks over the assets and the component registry and gathers their complaints as
 * plain strings. The four built-in checks sit in a fixed table, while Register adds others to a
 * mutex-guarded list; AllEntries joins both into a copy that Names, RunAll and Run walk.
 * RunGuardedValidator calls each check with the error vector to append to and turns an exception
 * into one more error. The template and scene checks skip files that do not parse, which leaves
 * those to the json check.
 */
#include "engine/data/AssetValidator.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Reflect.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneManager.h"
#include "engine/data/Template.h"

namespace engine {

namespace {
struct Entry {
    std::string name;
    AssetValidator::Validator fn;
};

// The mutex guards only the registered list; the built-in table is constant once built and needs
// no lock.
struct ValidatorState {
    std::mutex mutex;
    std::vector<Entry> registered;
};

// A function-local static is built on first use, so registrations made by static initialisers in
// other source files find it ready whatever order they run in.
ValidatorState& AssetValidatorSlot() {
    static ValidatorState s;
    return s;
}

const std::vector<Entry>& BuiltIns() {
    static const std::vector<Entry> builtIns = {
        {"json", &AssetValidator::CheckJsonFiles},
        {"components", &AssetValidator::CheckComponents},
        {"templates", &AssetValidator::CheckTemplates},
        {"scenes", &AssetValidator::CheckScenes},
    };
    return builtIns;
}

// Returns a copy so that the lock is released before a validator runs; one that calls Names or
// Register would otherwise lock the same non-recursive mutex again.
std::vector<Entry> AllEntries() {
    std::vector<Entry> all = BuiltIns();
    ValidatorState& s = AssetValidatorSlot();
    std::lock_guard lock(s.mutex);
    all.insert(all.end(), s.registered.begin(), s.registered.end());
    return all;
}

// Errors appended before a throw stay in the list, followed by the failure itself.
void RunGuardedValidator(const Entry& e, std::vector<std::string>& errors) {
    try {
        e.fn(errors);
    } catch (const std::exception& ex) {
        errors.push_back("validator '" + e.name + "' failed: " + ex.what());
    } catch (...) {
        errors.push_back("validator '" + e.name + "' failed");
    }
}

// Matches only at position 0, so "UI/Scenes/A" is not a scene path.
bool IsScenePath(const std::string& path) { return path.rfind("Scenes/", 0) == 0; }

// One foreign key rules a file out, which keeps ordinary data files from being built as templates.
// {"name":"A","children":[]} passes, {"name":"A"} fails for lack of a structural key, and adding
// "speed" to the first makes it fail too.
bool LooksLikeTemplate(const Json& j) {
    static const std::set<std::string> nodeKeys = {"name", "tag", "layer", "active", "transform", "components", "children", "template"};
    if (!j.is_object() || j.empty()) return false;
    bool structural = false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!nodeKeys.count(it.key())) return false;
        structural = structural || it.key() == "components" || it.key() == "children" || it.key() == "template";
    }
    return structural;
}

// Parses a resource quietly (the "json" validator reports parse errors once).
bool ParseQuietly(const std::string& path, Json& out) {
    auto text = Resources::LoadText(path + ".json");
    return text && ParseJson(*text, out);
}
} // namespace

bool AssetValidator::Register(const std::string& name, Validator validator) {
    const auto& builtIns = BuiltIns();
    bool taken = std::any_of(builtIns.begin(), builtIns.end(), [&](const Entry& e) { return e.name == name; });
    ValidatorState& s = AssetValidatorSlot();
    {
        std::lock_guard lock(s.mutex);
        taken = taken || std::any_of(s.registered.begin(), s.registered.end(), [&](const Entry& e) { return e.name == name; });
        if (!taken && validator) s.registered.push_back({name, std::move(validator)});
    }
    // Logged after the locked block, so the logger does not run with the mutex held.
    if (taken) Log::Error("asset validator: the name '", name, "' is taken");
    return !taken;
}

std::vector<std::string> AssetValidator::Names() {
    std::vector<std::string> out;
    for (const auto& e : AllEntries()) out.push_back(e.name);
    return out;
}

std::vector<std::string> AssetValidator::RunAll() {
    std::vector<std::string> errors;
    for (const auto& e : AllEntries()) RunGuardedValidator(e, errors);
    return errors;
}

// An empty result means the named validator ran and reported nothing, since an unknown name yields
// an error of its own.
std::vector<std::string> AssetValidator::Run(const std::string& name) {
    std::vector<std::string> errors;
    for (const auto& e : AllEntries())
        if (e.name == name) {
            RunGuardedValidator(e, errors);
            return errors;
        }
    errors.push_back("no asset validator named '" + name + "'");
    return errors;
}

void AssetValidator::CheckJsonFiles(std::vector<std::string>& errors) {
    for (const auto& path : Resources::ListAll()) {
        auto text = Resources::LoadText(path + ".json");
        if (!text) {
            errors.push_back(Resources::DisplayPath(path) + ": $: cannot be read");
            continue;
        }
        Json j;
        std::string parseError;
        if (!ParseJson(*text, j, &parseError)) errors.push_back(Resources::DisplayPath(path) + ": $: " + parseError);
    }
}

void AssetValidator::CheckComponents(std::vector<std::string>& errors) {
    for (const auto& conflict : ComponentRegistry::Conflicts()) errors.push_back("component registry: " + conflict);
}

void AssetValidator::CheckTemplates(std::vector<std::string>& errors) {
    Engine scratch; // the caller's engine (if any) is current again when this returns
    for (const auto& path : Resources::ListAll()) {
        if (IsScenePath(path)) continue;
        Json j;
        if (!ParseQuietly(path, j) || !LooksLikeTemplate(j)) continue;
        std::string error;
        auto t = Template::Load(path, &error);
        if (!t) {
            errors.push_back(Resources::DisplayPath(path) + ": $: " + error);
            continue;
        }
        for (const auto& e : t->Check()) errors.push_back(e.Text());
    }
}

void AssetValidator::CheckScenes(std::vector<std::string>& errors) {
    Engine scratch;
    SceneManager& scenes = SceneManager::I();
    const std::string listFile = Resources::DisplayPath("Scenes/BuildList");
    std::set<std::string> listed;
    const auto& list = scenes.BuildList();
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string& path = list[i];
        // The index is zero-based, so the second entry reads $.scenes[1].
        const std::string where = listFile + ": $.scenes[" + std::to_string(i) + "]: ";
        if (path.empty()) {
            errors.push_back(where + "expected a scene path");
            continue;
        }
        // insert gives false for a path already seen. A missing path listed twice yields one
        // duplicate error and two missing-file errors.
        if (!listed.insert(path).second) errors.push_back(where + "'" + path + "' is listed twice");
        if (!Resources::Exists(path)) errors.push_back(where + "no scene file " + Resources::DisplayPath(path));
    }
    // Walks the files rather than the build list, so scenes left out of the list are checked too.
    for (const auto& path : Resources::ListAll()) {
        if (!IsScenePath(path) || path == "Scenes/BuildList") continue;
        Json j;
        if (!ParseQuietly(path, j)) continue;
        for (const auto& e : scenes.Check(path)) errors.push_back(e.Text());
    }
}

} // namespace engine
