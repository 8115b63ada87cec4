#pragma once
// Scenes from JSON files. The build list (assets/Scenes/BuildList.json) gives each scene a build index:
//   {"scenes": ["Scenes/Boot", "Scenes/Map_01"]}          // index = position
// A scene file holds root nodes in the template node format (Template.h):
//   {"roots": [{"name": "BattleManager", "components": [...]}, {"template": "UI/Canvas"}]}
// Each root node is the base of its own relative reference paths; "/Name/..." reaches any root of the file.
// A scene's name is the last part of its path ("Scenes/Map_01" -> "Map_01").
//
// Loading: LoadScene builds and wakes the scene at once. LoadSceneAsync reads the file on the next frame,
// builds it (inactive) on the one after and wakes it on the third, at the start of the frame (so its
// components start in that frame); operations run one at a time in request order. Single mode unloads every
// other scene when the new one wakes; objects passed to Engine::DontDestroyOnLoad survive. Unloading destroys
// the scene's objects at once (UnloadSceneAsync: at the start of the next frame).
//
// One SceneManager per engine (SceneManager::I() makes it on first use).
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/data/AsyncOperation.h"
#include "engine/data/ComponentRegistry.h"

namespace engine {

class Engine;
class Scene;

enum class LoadSceneMode { Single, Additive };

class SceneManager {
public:
    // The running engine's scene manager.
    static SceneManager& I();

    explicit SceneManager(Engine& engine);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // ---- build list ----
    // Resource paths by build index; read from "Scenes/BuildList" on first use.
    const std::vector<std::string>& BuildList();
    void SetBuildList(std::vector<std::string> paths);
    int BuildIndexOf(const std::string& path);

    // A scene file held in memory under a resource path (tests, tools); it takes precedence over assets.
    void AddSource(const std::string& path, Json scene);

    // ---- loading ----
    // `scene` is a resource path ("Scenes/Map_01") or the name of a scene in the build list ("Map_01").
    Scene* LoadScene(const std::string& scene, LoadSceneMode mode = LoadSceneMode::Single);
    Scene* LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& scene, LoadSceneMode mode = LoadSceneMode::Additive);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Additive);

    bool UnloadScene(Scene* scene);
    bool UnloadScene(const std::string& name);
    bool UnloadScene(int buildIndex);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(int buildIndex);

    // ---- queries ----
    Scene* GetActiveScene() const;
    bool SetActiveScene(Scene* scene);
    // Loaded scenes (not the survivors' scene) by name, build index or resource path; null when none.
    Scene* GetSceneByName(const std::string& name) const;
    Scene* GetSceneByBuildIndex(int buildIndex) const;
    Scene* GetSceneByPath(const std::string& path) const;
    std::vector<Scene*> LoadedScenes() const;

    // Builds the scene file without waking or keeping anything and returns every problem found.
    std::vector<TemplateError> Check(const std::string& path);

private:
    struct Pending;

    std::string ResolvePath(const std::string& scene);
    std::string PathForIndex(int buildIndex, std::string& error);
    // The scene file's JSON, shared with the template cache (a scene is read once, however often it loads).
    std::shared_ptr<const Json> ReadSource(const std::string& path, std::string& file, std::string& error);
    // Builds the scene's roots under an inactive staging object in `scene`; returns the staging object.
    GameObject* BuildRoots(const Json& source, const std::string& file, const std::string& path, Scene* scene,
                           std::vector<TemplateError>& errors);
    void Activate(Scene* scene, GameObject* staging, LoadSceneMode mode);
    void Step();
    std::shared_ptr<AsyncOperation> Queue(std::unique_ptr<Pending> pending);
    std::shared_ptr<AsyncOperation> Failed(const std::string& error);

    Engine& mEngine;
    int mHook = 0;
    bool mBuildListLoaded = false;
    std::vector<std::string> mBuildList;
    std::unordered_map<std::string, std::shared_ptr<const Json>> mSources;
    std::vector<std::unique_ptr<Pending>> mPending;
};

} // namespace engine
