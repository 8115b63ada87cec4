// The animation index of the table checks: clip libraries, controllers and override sets, read by the
// engine's own loaders (their structural faults are the engine's "animation" validator's to report), and the
// clip and slot names the tables use, checked against them.
#include "data/tables/TableChecker.h"

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorOverrideSet.h"
#include "engine/animation/ClipLibrary.h"
#include "engine/data/Resources.h"

namespace tablechecks {

namespace {

const char* const kFighterController = "Animation/Controllers/Fighter";

// The name part of a resource path ("Animation/Controllers/Fighter" -> "Fighter").
std::string LastPart(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// One file read by the engine's loader as far as it goes; null when it has nothing to read.
template <class T> std::shared_ptr<T> ReadAnimationFile(const std::string& path) {
    // Two cases give null: the resource yields no JSON, or the loader finds nothing it can read.
    // Callers report both with the same message.
    auto json = engine::Resources::LoadJson(path);
    if (!json) return nullptr;
    // Filled by the loader and dropped on return, so a fault found there is not reported a second
    // time by these checks.
    std::vector<std::string> engineFaults;
    return T::Read(LastPart(path), *json, engineFaults);
}

} // namespace

// The order of the three passes matters. Clips come first because states and overrides look their
// clip up in mClips; controllers come next because override sets look theirs up in mControllers.
// Run earlier, a later pass would report good names as missing.
void TableChecker::LoadAnimation() {
    for (const auto& lib : engine::Resources::List(engine::ClipLibrary::kFolder)) {
        const std::string file = File(lib);
        auto library = ReadAnimationFile<engine::ClipLibrary>(lib);
        if (!library) {
            Error(file, "$", "a clip library needs a \"clips\" array");
            continue;
        }
        for (size_t i = 0; i < library->clips.size(); ++i) {
            const engine::AnimationClipInfo& c = library->clips[i];
            const std::string path = Idx("$.clips", i);
            if (c.name.empty()) {
                Error(file, path, "a clip needs a name");
                continue;
            }
            // Written as a negated test so that a NaN length is reported too. The clip is still
            // registered below, which spares each user of its name a second, misleading error.
            if (!(c.length > 0)) Error(file, path + ".length", "clip " + Q(c.name) + " needs a length above 0");
            // The first library to name a clip keeps it: a repeat is reported with the first one's
            // file, and its length is ignored.
            if (auto it = mClips.find(c.name); it != mClips.end()) {
                Error(file, path + ".name", "clip " + Q(c.name) + " is also in " + it->second.file);
                continue;
            }
            mClips[c.name] = Clip{c.length, file};
        }
    }
    for (const auto& ctrl : engine::Resources::List(engine::AnimatorController::kFolder)) {
        const std::string file = File(ctrl);
        auto controller = ReadAnimationFile<engine::AnimatorController>(ctrl);
        if (!controller) {
            Error(file, "$", "a controller needs a \"states\" array");
            continue;
        }
        std::set<std::string> states;
        for (size_t i = 0; i < controller->states.size(); ++i) {
            const engine::AnimatorStateInfo& s = controller->states[i];
            if (s.name.empty() || s.clip.empty()) {
                Error(file, Idx("$.states", i), "a state needs a name and a clip");
                continue;
            }
            // Only states with both a name and a clip get this far. A default state or override
            // base that names a skipped state is therefore reported as unknown as well.
            states.insert(s.name);
            ClipName(file, Idx("$.states", i) + ".clip", s.clip);
        }
        const std::string& def = controller->defaultState;
        // An empty default state is accepted; only a name that matches no state is an error.
        if (!def.empty() && !states.count(def)) Error(file, "$.defaultState", Q(def) + " is not one of its states");
        // Keyed by the last part of the path, so "Animation/Controllers/Fighter" is stored as
        // "Fighter", the form that override sets and Slot use.
        mControllers[LastPart(ctrl)] = states;
    }
    if (!mControllers.count("Fighter")) Error(File(kFighterController), "$", "the fighter controller is missing");
    for (const auto& ov : engine::Resources::List(engine::AnimatorOverrideSet::kFolder)) {
        const std::string file = File(ov);
        auto set = ReadAnimationFile<engine::AnimatorOverrideSet>(ov);
        if (!set) {
            Error(file, "$", "an override set needs an \"overrides\" array");
            continue;
        }
        auto ctrl = mControllers.find(set->controller);
        // No skip here: with an unknown controller the base names have nothing to be compared
        // with, but the clips of the overrides can still be checked below.
        if (ctrl == mControllers.end()) Error(file, "$.controller", "no controller named " + Q(set->controller));
        for (size_t i = 0; i < set->overrides.size(); ++i) {
            const engine::ClipOverride& o = set->overrides[i];
            if (ctrl != mControllers.end() && !ctrl->second.count(o.base))
                Error(file, Idx("$.overrides", i) + ".base", Q(o.base) + " is not a state of " + set->controller);
            ClipName(file, Idx("$.overrides", i) + ".clip", o.clip);
        }
    }
}

// Checks that a clip exists and hands back its length in one lookup, so a caller can also test
// times against it. An unknown name is reported here and gives no value, so the caller need not
// report it again.
std::optional<float> TableChecker::ClipName(const std::string& file, const std::string& path, const std::string& name) {
    auto it = mClips.find(name);
    if (it == mClips.end()) {
        Error(file, path, "clip " + Q(name) + " is in no clip library");
        return std::nullopt;
    }
    return it->second.length;
}

void TableChecker::Slot(const std::string& file, const std::string& path, const std::string& name) {
    auto it = mControllers.find("Fighter");
    // Silent when the fighter controller is absent, because LoadAnimation has already reported
    // that once; otherwise each slot name in the tables would add an error of its own.
    if (it != mControllers.end() && !it->second.count(name))
        Error(file, path, Q(name) + " is not a state of the fighter controller");
}

} // namespace tablechecks
