/*
 * Turns scene JSON into live scenes and tracks which are loaded, either within one call or spread
 * over frames. Both routes take a path from the build list, get the JSON from memory or the
 * template cache, build the roots under an inactive staging object and then move them out to wake
 * them. Async requests wait in mPending, where a FrameStart hook advances the front one by a stage
 * per frame. The engine owns the scene list and the active scene; lookups here filter that list
 * down to scenes that have finished loading.
 */
#include "engine/data/SceneManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/NodeBuilder.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"

namespace engine {

namespace {
const char* const kBuildList = "Scenes/BuildList";

std::string SceneNameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
} // namespace

// One queued request. A load keeps its half-finished work here between frames, while an unload
// uses just op and scene.
struct SceneManager::Pending {
    enum class Kind { Load, Unload };
    Kind kind = Kind::Load;
    std::shared_ptr<AsyncOperation> op = std::make_shared<AsyncOperation>();
    std::string path;
    LoadSceneMode mode = LoadSceneMode::Additive;
    // 0 reads the source, 1 builds the inactive roots, 2 waits for permission and wakes them.
    // Unload requests finish in a single step and ignore it.
    int stage = 0;
    std::shared_ptr<const Json> source;
    std::string file;
    Scene* scene = nullptr;
    // Held as a Ref because the scene can be unloaded between building and waking; Step tests it
    // for null before use.
    Ref<GameObject> staging;
};

// The instance lives among the running engine's services instead of in a static, so each engine
// gets its own manager and hook.
SceneManager& SceneManager::I() {
    Engine& e = Engine::I();
    if (auto* m = e.GetService<SceneManager>()) return *m;
    auto m = std::make_shared<SceneManager>(e);
    e.SetService<SceneManager>(m);
    return *m;
}

// The hook captures this, so the destructor has to remove it before the object goes away.
SceneManager::SceneManager(Engine& engine) : mEngine(engine) {
    mHook = mEngine.AddHook(FramePhase::FrameStart, [this] { Step(); });
}

SceneManager::~SceneManager() { mEngine.RemoveHook(mHook); }

// ---- build list --------------------------------------------------------------------------------------------

const std::vector<std::string>& SceneManager::BuildList() {
    if (mBuildListLoaded) return mBuildList;
    // Set before reading, so a missing or malformed list is tried and reported once and then
    // counts as empty until SetBuildList replaces it.
    mBuildListLoaded = true;
    auto json = Resources::LoadJson(kBuildList);
    if (!json) return mBuildList;
    const std::string file = Resources::DisplayPath(kBuildList);
    auto scenes = json->find("scenes");
    if (!json->is_object() || scenes == json->end() || !scenes->is_array()) {
        Log::Error(file, ": $.scenes: expected an array of scene paths");
        return mBuildList;
    }
    // A bad entry leaves an empty slot: ["Scenes/Boot", 5, "Scenes/Map_01"] still gives
    // Scenes/Map_01 index 2, and index 1 is refused by PathForIndex.
    for (size_t i = 0; i < scenes->size(); ++i) {
        const Json& entry = (*scenes)[i];
        if (!entry.is_string()) {
            Log::Error(file, ": $.scenes[", i, "]: expected a scene path, got ", JsonTypeName(entry));
            mBuildList.emplace_back(); // keep the indices of the entries after it
            continue;
        }
        mBuildList.push_back(entry.get<std::string>());
    }
    return mBuildList;
}

void SceneManager::SetBuildList(std::vector<std::string> paths) {
    mBuildList = std::move(paths);
    mBuildListLoaded = true;
}

// The first match wins if a path is listed twice. A path outside the list gives -1, which is no
// obstacle to loading it.
int SceneManager::BuildIndexOf(const std::string& path) {
    const auto& list = BuildList();
    for (size_t i = 0; i < list.size(); ++i)
        if (!list[i].empty() && list[i] == path) return static_cast<int>(i);
    return -1;
}

// Adding a path again replaces the entry, but a queued load that has already read its source keeps
// the old JSON through its own pointer.
void SceneManager::AddSource(const std::string& path, Json scene) {
    mSources[path] = std::make_shared<const Json>(std::move(scene));
}

// An exact path wins over a name, and among equal names the earliest entry wins: "Map_01" becomes
// "Scenes/Map_01". Text that matches nothing comes back unchanged, so scenes outside the build
// list can be loaded by full path.
std::string SceneManager::ResolvePath(const std::string& scene) {
    const auto& list = BuildList();
    if (std::find(list.begin(), list.end(), scene) != list.end()) return scene;
    for (const auto& path : list)
        if (!path.empty() && SceneNameOf(path) == scene) return path;
    return scene;
}

// An empty result is the failure signal callers test for; out-of-range indices and the empty slots
// left by bad entries both end up here.
std::string SceneManager::PathForIndex(int buildIndex, std::string& error) {
    const auto& list = BuildList();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size()) || list[static_cast<size_t>(buildIndex)].empty()) {
        error = "no scene with build index " + std::to_string(buildIndex) + " in the build list";
        return {};
    }
    return list[static_cast<size_t>(buildIndex)];
}

// Sets file even when loading fails, because Check needs it to label the error.
std::shared_ptr<const Json> SceneManager::ReadSource(const std::string& path, std::string& file, std::string& error) {
    if (auto it = mSources.find(path); it != mSources.end()) {
        file = path + " (in memory)";
        return it->second;
    }
    file = Resources::DisplayPath(path);
    auto cached = Template::Load(path, &error);
    if (!cached) {
        error = "cannot load scene '" + path + "': " + error;
        return nullptr;
    }
    // Points at the template's root JSON but shares ownership of the whole Template, so the JSON
    // outlives a cache clear for as long as a caller holds it.
    return std::shared_ptr<const Json>(cached, &cached->Root());
}

// ---- building ----------------------------------------------------------------------------------------------

GameObject* SceneManager::BuildRoots(const Json& source, const std::string& file, const std::string& path, Scene* scene,
                                     std::vector<TemplateError>& errors) {
    // Being inactive, the staging object keeps everything built below it asleep. It is returned
    // even after errors, so the caller must always destroy it or pass it to Activate.
    GameObject* staging = GameObject::CreateInScene("[scene staging]", scene);
    staging->SetActive(false);
    if (!source.is_object()) {
        errors.push_back({file, "$", std::string("expected an object, got ") + JsonTypeName(source)});
        return staging;
    }
    // Unknown keys are reported without stopping the build.
    for (auto it = source.begin(); it != source.end(); ++it)
        if (it.key() != "roots") errors.push_back({file, "$." + it.key(), "unknown key"});
    auto roots = source.find("roots");
    // A scene without "roots" is valid and simply empty.
    if (roots == source.end()) return staging;
    if (!roots->is_array()) {
        errors.push_back({file, "$.roots", std::string("expected an array, got ") + JsonTypeName(*roots)});
        return staging;
    }
    NodeBuilder builder(errors);
    builder.BeginFile(file, path);
    for (size_t i = 0; i < roots->size(); ++i)
        builder.BuildRoot((*roots)[i], "$.roots[" + std::to_string(i) + "]", staging, "GameObject");
    builder.EndFile();
    // References are resolved once all roots exist, so the first root can refer to one listed
    // after it.
    builder.ResolveRefs();
    return staging;
}

// Final step of both loading routes. The order matters: old scenes go first, then the new one
// becomes active, then its roots wake.
void SceneManager::Activate(Scene* scene, GameObject* staging, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) {
        for (Scene* other : mEngine.LoadedScenes())
            if (other != scene && other != mEngine.PersistentScene()) mEngine.UnloadScene(other);
        // Done before waking, so a template that a waking component instantiates without a parent
        // lands in this scene and not in one just unloaded.
        mEngine.SetActiveScene(scene);
    }
    // Moving the roots out of the staging object wakes them, in file order.
    auto roots = staging->Children();
    // Walks a copy of the child list, since SetParent takes each root away from the staging
    // object. Code run by one waking root may destroy a later one, hence the check.
    for (auto& root : roots)
        if (!root->IsDestroyed()) root->SetParent(nullptr, false);
    mEngine.DestroyImmediate(staging);
    // Set last, so components that look up their own scene through LoadedScenes() while waking do
    // not find it yet.
    scene->SetLoaded(true);
}

Scene* SceneManager::LoadScene(const std::string& sceneName, LoadSceneMode mode) {
    const std::string path = ResolvePath(sceneName);
    std::string file, error;
    auto source = ReadSource(path, file, error);
    // Nothing has been created or unloaded at this point, so a failed Single load leaves the
    // current scenes as they were.
    if (!source) {
        Log::Error(error);
        return nullptr;
    }
    Scene* scene = mEngine.CreateScene(SceneNameOf(path), BuildIndexOf(path));
    scene->SetPath(path);
    scene->SetLoaded(false);
    std::vector<TemplateError> errors;
    GameObject* staging = BuildRoots(*source, file, path, scene, errors);
    // Errors inside the file are only logged; the scene still wakes with whatever could be built.
    LogTemplateErrors(errors);
    Activate(scene, staging, mode);
    return scene;
}

Scene* SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    std::string error;
    std::string path = PathForIndex(buildIndex, error);
    if (path.empty()) {
        Log::Error(error);
        return nullptr;
    }
    return LoadScene(path, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::Queue(std::unique_ptr<Pending> pending) {
    auto op = pending->op;
    mPending.push_back(std::move(pending));
    return op;
}

// Gives callers an operation that has already finished with the error, so the async methods need
// not return null.
std::shared_ptr<AsyncOperation> SceneManager::Failed(const std::string& error) {
    Log::Error(error);
    auto op = std::make_shared<AsyncOperation>();
    op->Finish(error);
    return op;
}

// The path is settled now, but the file is not read until Step reaches the request, so a missing
// scene shows up as an error on the operation and not here.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& scene, LoadSceneMode mode) {
    auto p = std::make_unique<Pending>();
    p->kind = Pending::Kind::Load;
    p->path = ResolvePath(scene);
    p->mode = mode;
    return Queue(std::move(p));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    std::string error;
    std::string path = PathForIndex(buildIndex, error);
    if (path.empty()) return Failed(error);
    return LoadSceneAsync(path, mode);
}

// One stage of the oldest pending operation per frame.
void SceneManager::Step() {
    if (mPending.empty()) return;
    // The reference stays good if woken components queue more requests: the vector may grow, but
    // each Pending has its own heap allocation and new ones go to the back.
    Pending& p = *mPending.front();
    bool finished = false;
    if (p.kind == Pending::Kind::Unload) {
        Scene* target = p.scene;
        // The stored pointer may be stale by now, so it is only compared with the engine's list
        // and not dereferenced before a match is found.
        auto loaded = mEngine.LoadedScenes();
        if (std::find(loaded.begin(), loaded.end(), target) == loaded.end()) {
            p.op->Finish("the scene was already unloaded");
        } else {
            mEngine.UnloadScene(target);
            p.op->Finish("");
        }
        finished = true;
    } else if (p.stage == 0) {
        std::string error;
        p.source = ReadSource(p.path, p.file, error);
        if (!p.source) {
            Log::Error(error);
            p.op->Finish(error);
            finished = true;
        } else {
            p.op->mProgress = 0.3f;
            p.stage = 1;
        }
    } else if (p.stage == 1) {
        p.scene = mEngine.CreateScene(SceneNameOf(p.path), BuildIndexOf(p.path));
        p.scene->SetPath(p.path);
        // Keeps the half-built scene out of LoadedScenes() and the lookups based on it until
        // Activate marks it loaded.
        p.scene->SetLoaded(false);
        p.op->mScene = p.scene;
        std::vector<TemplateError> errors;
        p.staging = BuildRoots(*p.source, p.file, p.path, p.scene, errors);
        p.source.reset();
        LogTemplateErrors(errors);
        p.op->mProgress = 0.9f;
        // From here each Step just asks AllowSceneActivation(). While that is false the request
        // stays at the front, and every later request, unloads included, waits behind it.
        p.stage = 2;
    } else if (p.op->AllowSceneActivation()) {
        GameObject* staging = p.staging.Get();
        if (!staging) {
            p.op->Finish("the scene was unloaded before it woke");
        } else {
            Activate(p.scene, staging, p.mode);
            p.op->Finish("");
        }
        finished = true;
    }
    // Erased only after its work is done; anything queued meanwhile was added at the back, so the
    // front is still this request.
    if (finished) mPending.erase(mPending.begin());
}

// ---- unloading ---------------------------------------------------------------------------------------------

bool SceneManager::UnloadScene(Scene* scene) {
    if (!scene || scene == mEngine.PersistentScene()) return false;
    // Uses the engine's list, since LoadedScenes() leaves out scenes that have not woken yet.
    auto loaded = mEngine.LoadedScenes();
    if (std::find(loaded.begin(), loaded.end(), scene) == loaded.end()) return false;
    mEngine.UnloadScene(scene);
    return true;
}

bool SceneManager::UnloadScene(const std::string& name) { return UnloadScene(GetSceneByName(name)); }

bool SceneManager::UnloadScene(int buildIndex) { return UnloadScene(GetSceneByBuildIndex(buildIndex)); }

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    // Validity is checked again in Step, because the scene may be unloaded by other means while
    // the request waits its turn.
    if (!scene || scene == mEngine.PersistentScene()) return Failed("no such scene to unload");
    auto p = std::make_unique<Pending>();
    p->kind = Pending::Kind::Unload;
    p->scene = scene;
    p->op->mScene = scene;
    return Queue(std::move(p));
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int buildIndex) {
    Scene* scene = GetSceneByBuildIndex(buildIndex);
    if (!scene) return Failed("no loaded scene with build index " + std::to_string(buildIndex));
    return UnloadSceneAsync(scene);
}

// ---- queries -----------------------------------------------------------------------------------------------

Scene* SceneManager::GetActiveScene() const { return mEngine.ActiveScene(); }

bool SceneManager::SetActiveScene(Scene* scene) {
    // The filtered list makes null, the persistent scene and scenes still being built all return
    // false.
    auto loaded = LoadedScenes();
    if (std::find(loaded.begin(), loaded.end(), scene) == loaded.end()) return false;
    mEngine.SetActiveScene(scene);
    return true;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> out;
    for (Scene* s : mEngine.LoadedScenes())
        if (s != mEngine.PersistentScene() && s->IsLoaded()) out.push_back(s);
    return out;
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (Scene* s : LoadedScenes())
        if (s->Name() == name) return s;
    return nullptr;
}

// Scenes without a path are passed over whatever their index says.
Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) const {
    for (Scene* s : LoadedScenes())
        if (!s->Path().empty() && s->BuildIndex() == buildIndex) return s;
    return nullptr;
}

// Compares the full path, so "Map_01" does not find "Scenes/Map_01"; GetSceneByName does that.
Scene* SceneManager::GetSceneByPath(const std::string& path) const {
    for (Scene* s : LoadedScenes())
        if (s->Path() == path) return s;
    return nullptr;
}

std::vector<TemplateError> SceneManager::Check(const std::string& path) {
    std::string file, error;
    std::vector<TemplateError> errors;
    auto source = ReadSource(path, file, error);
    if (!source) {
        errors.push_back({file, "$", error});
        return errors;
    }
    // Borrows the active scene to hold the staging object. The roots never leave it, so none of
    // them wakes before it is destroyed.
    GameObject* staging = BuildRoots(*source, file, path, mEngine.ActiveScene(), errors);
    mEngine.DestroyImmediate(staging);
    return errors;
}

} // namespace engine
