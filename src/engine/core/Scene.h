#pragma once
// A loaded scene: its root objects. Scenes are created and unloaded through the Engine (see SceneManager
// for loading them from files).
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex) : mName(std::move(name)), mBuildIndex(buildIndex) {}

    const std::string& Name() const { return mName; }
    int BuildIndex() const { return mBuildIndex; }
    // Resource path of the scene file it was loaded from ("" for scenes made in code).
    const std::string& Path() const { return mPath; }
    void SetPath(std::string path) { mPath = std::move(path); }
    bool IsLoaded() const { return mLoaded; }
    void SetLoaded(bool loaded) { mLoaded = loaded; }

    const std::vector<std::shared_ptr<GameObject>>& Roots() const { return mRoots; }
    GameObject* FindRoot(const std::string& name) const;

private:
    friend class GameObject;
    friend class Engine;
    std::string mName;
    int mBuildIndex;
    std::string mPath;
    bool mLoaded = true;
    std::vector<std::shared_ptr<GameObject>> mRoots;
};

} // namespace engine
