/*
 * Turns JSON resources into shared animation content, drives the registered components each frame,
 * and checks the content files against each other. The getters go through one cache per kind,
 * which the Add methods can also fill from code. A frame hook runs Update, which advances the
 * animators first and the clip players second; mUpdating tells Unregister whether it may shrink
 * the lists or must leave empty slots for Update to sweep. The validator at the end loads all
 * files afresh, without the caches, and follows the names they use for one another.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>
#include <functional>
#include <set>

#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/AssetValidator.h"
#include "engine/data/Resources.h"

namespace engine {

namespace {
// Loads one file of a kind; problems are prefixed with the file's path.
template <class T> std::shared_ptr<T> LoadAsset(const char* folder, const std::string& name, std::vector<std::string>& errors) {
    const std::string path = AnimationResourcePath(folder, name);
    auto json = Resources::LoadJson(path, errors);
    if (!json) return nullptr;
    // Parse gets a list of its own, so the file prefix goes on its messages only and not on those
    // already in errors.
    std::vector<std::string> local;
    auto made = T::Parse(name, *json, local);
    for (const auto& e : local) errors.push_back(Resources::FilePath(path) + ": " + e);
    return made;
}

// Looks up the name, and loads the file on the first request only. A hit may be null, from an
// earlier failure. The key is the name exactly as passed, so a short name and the full path of the
// same file get separate entries.
template <class T>
std::shared_ptr<const T> Cached(std::map<std::string, std::shared_ptr<const T>>& cache, const char* folder, const std::string& name) {
    if (name.empty()) return nullptr;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    std::vector<std::string> errors;
    std::shared_ptr<const T> made = LoadAsset<T>(folder, name, errors);
    // Resources already warned about a missing file; broken content is an error of its own.
    for (const auto& e : errors)
        if (e.find("missing resource") == std::string::npos) Log::Error(e);
    cache[name] = made; // a failure is remembered too, so it is reported once
    return made;
}

// Success means that no message was added, so the caller may pass a list that already holds some:
// 3 before and 3 after is true, 3 before and 4 after is false. The loaded content is dropped and
// no cache changes.
template <class T> bool Check(const char* folder, const std::string& name, std::vector<std::string>& errors) {
    const size_t before = errors.size();
    LoadAsset<T>(folder, name, errors);
    return errors.size() == before;
}
} // namespace

AnimationSystem::AnimationSystem(Engine& engine) : mEngine(engine) {
    // The hook captures this, so the destructor has to remove it before the object goes away.
    mHook = mEngine.AddHook(FramePhase::Tweens, [this] { Update(); }, kHookOrder);
}

AnimationSystem::~AnimationSystem() { mEngine.RemoveHook(mHook); }

AnimationSystem& AnimationSystem::I() {
    Engine& engine = Engine::I();
    if (auto* s = engine.GetService<AnimationSystem>()) return *s;
    // The first call creates the system. The engine's service entry keeps it alive after the local
    // pointer is gone, which makes returning a reference possible.
    auto made = std::make_shared<AnimationSystem>(engine);
    engine.SetService<AnimationSystem>(made);
    return *made;
}

std::shared_ptr<const ClipLibrary> AnimationSystem::GetClipLibrary(const std::string& name) {
    return Cached<ClipLibrary>(mLibraries, ClipLibrary::kFolder, name);
}

std::shared_ptr<const AnimatorController> AnimationSystem::GetController(const std::string& name) {
    return Cached<AnimatorController>(mControllers, AnimatorController::kFolder, name);
}

std::shared_ptr<const AnimatorOverrideSet> AnimationSystem::GetOverrideSet(const std::string& name) {
    return Cached<AnimatorOverrideSet>(mOverrides, AnimatorOverrideSet::kFolder, name);
}

void AnimationSystem::AddClipLibrary(std::shared_ptr<const ClipLibrary> library) {
    // Replaces any entry of that name, a remembered failure included; whoever already holds the
    // old content keeps it. The move itself happens in the assignment, after library->name has
    // been read for the key.
    if (library) mLibraries[library->name] = std::move(library);
}

void AnimationSystem::AddController(std::shared_ptr<const AnimatorController> controller) {
    if (controller) mControllers[controller->name] = std::move(controller);
}

void AnimationSystem::AddOverrideSet(std::shared_ptr<const AnimatorOverrideSet> set) {
    if (set) mOverrides[set->name] = std::move(set);
}

bool AnimationSystem::CheckClipLibrary(const std::string& name, std::vector<std::string>& errors) {
    return Check<ClipLibrary>(ClipLibrary::kFolder, name, errors);
}

bool AnimationSystem::CheckController(const std::string& name, std::vector<std::string>& errors) {
    return Check<AnimatorController>(AnimatorController::kFolder, name, errors);
}

bool AnimationSystem::CheckOverrideSet(const std::string& name, std::vector<std::string>& errors) {
    return Check<AnimatorOverrideSet>(AnimatorOverrideSet::kFolder, name, errors);
}

// The pointer isn't owned and duplicates aren't checked: an animator registered twice would be
// advanced twice in a pass.
void AnimationSystem::Register(Animator* animator) { mAnimators.push_back(animator); }

void AnimationSystem::Unregister(Animator* animator) {
    // During a pass the slot is emptied and swept afterwards, so the pass never touches a gone animator.
    for (auto& a : mAnimators)
        if (a == animator) a = nullptr;
    // Erasing during a pass would shift later animators into slots the loop has already passed,
    // and they would miss the frame.
    if (!mUpdating) mAnimators.erase(std::remove(mAnimators.begin(), mAnimators.end(), nullptr), mAnimators.end());
}

void AnimationSystem::Register(ClipPlayer* player) { mPlayers.push_back(player); }

void AnimationSystem::Unregister(ClipPlayer* player) {
    for (auto& p : mPlayers)
        if (p == player) p = nullptr;
    if (!mUpdating) mPlayers.erase(std::remove(mPlayers.begin(), mPlayers.end(), nullptr), mPlayers.end());
}

void AnimationSystem::Update() {
    const TimeState& time = mEngine.GetTime();
    // Event handlers may add animated objects (they join the next pass) or destroy them (their slot empties).
    mUpdating = true;
    // The count is fixed up front, so animators added by a handler wait for the next pass. The
    // loop uses an index because such an addition may reallocate the vector and would invalidate
    // iterators.
    for (size_t i = 0, n = mAnimators.size(); i < n; ++i)
        if (Animator* a = mAnimators[i]; a && a->IsActiveAndEnabled()) a->Advance(time.frameDeltaTime, time.unscaledDeltaTime);
    // This count is taken after the animators have run, so a clip player registered by an
    // animator's handler is advanced in this same pass. One registered during this loop waits for
    // the next.
    for (size_t i = 0, n = mPlayers.size(); i < n; ++i)
        if (ClipPlayer* p = mPlayers[i]; p && p->IsActiveAndEnabled()) p->Advance(time.frameDeltaTime, time.unscaledDeltaTime);
    mUpdating = false;
    // No loop holds an index any more, so the slots emptied during the pass can go.
    mAnimators.erase(std::remove(mAnimators.begin(), mAnimators.end(), nullptr), mAnimators.end());
    mPlayers.erase(std::remove(mPlayers.begin(), mPlayers.end(), nullptr), mPlayers.end());
}

namespace {
// Calls visit(component, path, node) for every component object listed under a "components" array anywhere
// in j; node is the object that lists it.
void ForEachComponent(const Json& j, const std::string& at,
                      const std::function<void(const Json&, const std::string&, const Json&)>& visit) {
    // Walks the whole tree and builds the JSON path on the way. Starting from "$", the first
    // component of the third child is visited as "$.children[2].components[0]". Plain values end
    // the walk.
    if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i) ForEachComponent(j[i], at + "[" + std::to_string(i) + "]", visit);
        return;
    }
    if (!j.is_object()) return;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string here = at + "." + it.key();
        if (it.key() == "components" && it->is_array())
            for (size_t i = 0; i < it->size(); ++i)
                if ((*it)[i].is_object()) visit((*it)[i], here + "[" + std::to_string(i) + "]", j);
        // The walk also goes into the components themselves, so a "components" array nested inside
        // one is found too.
        ForEachComponent(*it, here, visit);
    }
}

// False only when a literal child path "A/B" is certainly missing below node (a nested template may hold it).
bool MayHaveChild(const Json& node, const std::string& path) {
    // Follows the path one name at a time. For "Body/Arm" it looks for "Body" among the node's
    // children, moves from to 5, then looks for "Arm" among Body's children and returns true, as
    // no slash is left.
    const Json* at = &node;
    size_t from = 0;
    while (from <= path.size()) {
        if (at->contains("template")) return true;
        const size_t slash = path.find('/', from);
        const std::string name = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        auto children = at->find("children");
        if (children == at->end() || !children->is_array()) return false;
        const Json* found = nullptr;
        // The first child of that name is the one followed, even if a later one shares it.
        for (const Json& child : *children)
            if (child.is_object() && child.value("name", std::string()) == name) {
                found = &child;
                break;
            }
        if (found == nullptr) return false;
        at = found;
        if (slash == std::string::npos) return true;
        from = slash + 1;
    }
    return true;
}

// A missing key and a value that isn't text both give an empty string, which the checks below take
// as not set.
std::string TextField(const Json& component, const char* key) {
    auto it = component.find(key);
    return it != component.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Every file of a kind, by resource path.
template <class T> std::map<std::string, std::shared_ptr<T>> LoadAll(const char* folder, std::vector<std::string>& errors) {
    // Files that fail to load are left out, so a name that points to a broken file is reported as
    // missing as well. The keys are resource paths; lookups by short name go through
    // AnimationResourcePath first.
    std::map<std::string, std::shared_ptr<T>> out;
    for (const std::string& path : Resources::List(folder))
        if (auto made = LoadAsset<T>(folder, path, errors)) out[path] = made;
    return out;
}
} // namespace

// `kfight --validate`: every clip library, controller and override set, and what they name across files.
KF_REGISTER_VALIDATOR("animation", [](std::vector<std::string>& errors) {
    auto libraries = LoadAll<ClipLibrary>(ClipLibrary::kFolder, errors);
    auto controllers = LoadAll<AnimatorController>(AnimatorController::kFolder, errors);
    auto overrides = LoadAll<AnimatorOverrideSet>(AnimatorOverrideSet::kFolder, errors);
    // Names from all libraries are pooled, so a state's clip passes if any library has it,
    // whichever libraries an animator lists.
    std::set<std::string> clips;
    for (const auto& [path, lib] : libraries)
        for (const auto& c : lib->clips) clips.insert(c.name);
    for (const auto& [path, controller] : controllers)
        for (size_t i = 0; i < controller->states.size(); ++i) {
            const std::string& clip = controller->states[i].clip;
            if (!clip.empty() && !clips.count(clip))
                errors.push_back(Resources::FilePath(path) + ": $.states[" + std::to_string(i) + "].clip: no clip library has a clip '" +
                                 clip + "'");
        }
    // Animators and clip players placed in templates and scenes name files that must be there.
    auto has = [](const auto& loaded, const char* folder, const std::string& name) {
        return loaded.count(AnimationResourcePath(folder, name)) > 0;
    };
    for (const std::string& path : Resources::ListAll()) {
        // These files were loaded and checked above; this pass is for the templates and scenes
        // that use them.
        if (path.rfind("Animation/", 0) == 0) continue;
        auto text = Resources::LoadText(path + ".json");
        Json json;
        if (!text || !ParseJson(*text, json)) continue; // the "json" validator reports it
        ForEachComponent(json, "$", [&](const Json& c, const std::string& at, const Json& node) {
            const std::string where = Resources::FilePath(path) + ": " + at;
            const std::string type = TextField(c, "type");
            if (type == "Animator") {
                const std::string controller = TextField(c, "controller");
                if (!controller.empty() && !has(controllers, AnimatorController::kFolder, controller))
                    errors.push_back(where + ".controller: no animator controller '" + controller + "' (" +
                                     Resources::FilePath(AnimationResourcePath(AnimatorController::kFolder, controller)) + ")");
                const auto libs = c.find("clipLibraries");
                if (libs != c.end() && libs->is_array()) {
                    // An empty array still counts as a list, so the fallback to the library named
                    // like the controller applies only when there is no array.
                    for (size_t i = 0; i < libs->size(); ++i)
                        if ((*libs)[i].is_string() && !has(libraries, ClipLibrary::kFolder, (*libs)[i].get<std::string>()))
                            errors.push_back(where + ".clipLibraries[" + std::to_string(i) + "]: no clip library '" +
                                             (*libs)[i].get<std::string>() + "'");
                } else if (!controller.empty() && has(controllers, AnimatorController::kFolder, controller) &&
                           !controllers.at(AnimationResourcePath(AnimatorController::kFolder, controller))->ClipNames().empty() &&
                           !has(libraries, ClipLibrary::kFolder, controller)) {
                    // Without a list the clips come from the library named like the controller.
                    errors.push_back(where + ": no clipLibraries and no clip library named like the controller '" +
                                     controller + "'");
                }
                const std::string set = TextField(c, "overrideSet");
                if (!set.empty() && !has(overrides, AnimatorOverrideSet::kFolder, set))
                    errors.push_back(where + ".overrideSet: no override set '" + set + "'");
                // The children its states' tracks key are in the template.
                auto ctl = controllers.find(AnimationResourcePath(AnimatorController::kFolder, controller));
                // Returning ends the check of this one component; the walk goes on. A controller
                // that wasn't found has been reported above.
                if (controller.empty() || ctl == controllers.end()) return;
                std::vector<std::string> names;
                if (libs != c.end() && libs->is_array()) {
                    for (const Json& l : *libs)
                        if (l.is_string()) names.push_back(l.get<std::string>());
                } else {
                    names.push_back(controller);
                }
                std::set<std::string> reported;
                for (const AnimatorStateInfo& state : ctl->second->states) {
                    const AnimationClipInfo* info = nullptr;
                    // Libraries are searched in listed order and the first with the clip wins. If
                    // none has it, info ends up null and the state is skipped.
                    for (const std::string& n : names) {
                        auto lib = libraries.find(AnimationResourcePath(ClipLibrary::kFolder, n));
                        if (lib != libraries.end() && (info = lib->second->Find(state.clip))) break;
                    }
                    if (info == nullptr) continue;
                    // The insert comes last, so only targets that are really missing enter the
                    // set. A target keyed by clips of three states is then reported once per
                    // animator. Paths start at the object that lists the animator.
                    for (const ClipTrack& t : info->tracks)
                        if (!t.target.empty() && !MayHaveChild(node, t.target) && reported.insert(t.target).second)
                            errors.push_back(where + ": clip '" + info->name + "' keys '" + t.target +
                                             "', which is not a child of this object");
                }
            } else if (type == "ClipPlayer") {
                const std::string library = TextField(c, "clipLibrary");
                const std::string clip = TextField(c, "clip");
                if (library.empty()) return;
                auto it = libraries.find(AnimationResourcePath(ClipLibrary::kFolder, library));
                if (it == libraries.end()) {
                    errors.push_back(where + ".clipLibrary: no clip library '" + library + "'");
                    return;
                }
                // The clip has to be in the named library itself, unlike a state's clip, which may
                // be in any. An empty clip name is accepted.
                const auto& clips = it->second->clips;
                if (!clip.empty() &&
                    std::none_of(clips.begin(), clips.end(), [&](const AnimationClipInfo& i) { return i.name == clip; }))
                    errors.push_back(where + ".clip: library '" + library + "' has no clip '" + clip + "'");
            }
        });
    }

    for (const auto& [path, set] : overrides) {
        const AnimatorController* controller = nullptr;
        if (!set->controller.empty()) {
            auto it = controllers.find(AnimationResourcePath(AnimatorController::kFolder, set->controller));
            if (it == controllers.end())
                errors.push_back(Resources::FilePath(path) + ": $.controller: no controller '" + set->controller + "'");
            else controller = it->second.get();
        }
        // A set with no controller, or with one that wasn't found, has no bases to compare with.
        // The base check is then skipped, so one missing controller doesn't add an error for each
        // override.
        const std::vector<std::string> bases = controller ? controller->ClipNames() : std::vector<std::string>{};
        for (size_t i = 0; i < set->overrides.size(); ++i) {
            const ClipOverride& o = set->overrides[i];
            const std::string at = Resources::FilePath(path) + ": $.overrides[" + std::to_string(i) + "]";
            if (controller && std::find(bases.begin(), bases.end(), o.base) == bases.end())
                errors.push_back(at + ".base: controller '" + set->controller + "' plays no clip '" + o.base + "'");
            // The replacement clip is checked even without a controller, against the pooled names
            // of all libraries.
            if (!clips.count(o.clip)) errors.push_back(at + ".clip: no clip library has a clip '" + o.clip + "'");
        }
    }
})

} // namespace engine
