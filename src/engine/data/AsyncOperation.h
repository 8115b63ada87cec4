#pragma once
// A scene load or unload that completes over the following frames. Poll IsDone/Progress, await it in a
// routine with `co_await WaitUntil([raw = op.get()] { return raw->IsDone(); })` while op is held, or add a
// completion callback. (A wait condition may not own what it captures: see WaitUntil.)
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Scene;

class AsyncOperation {
public:
    bool IsDone() const { return mDone; }
    // 0 to 1; a load waiting for activation holds at 0.9.
    float Progress() const { return mProgress; }
    // False when the operation failed (missing or bad scene file, unknown build index); see Error().
    bool Succeeded() const { return mDone && mError.empty(); }
    const std::string& Error() const { return mError; }

    // A load with activation held back builds the scene and waits at 0.9 until this is set again.
    bool AllowSceneActivation() const { return mAllowActivation; }
    void SetAllowSceneActivation(bool allow) { mAllowActivation = allow; }

    // The scene being loaded or unloaded (null before a load has created it).
    Scene* GetScene() const { return mScene; }

    // Runs on the main thread when the operation is done (at once when it already is).
    void OnCompleted(std::function<void()> fn);

private:
    friend class SceneManager;
    void Finish(std::string error);

    bool mDone = false;
    float mProgress = 0.0f;
    bool mAllowActivation = true;
    Scene* mScene = nullptr;
    std::string mError;
    std::vector<std::function<void()>> mCallbacks;
};

} // namespace engine
