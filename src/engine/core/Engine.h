#pragma once
// The running engine: objects, scenes, the frame loop, time, routines, the main-thread queue, random numbers
// and the registry of platform services. One Engine is current at a time (tests make their own).
//
// One Tick, in order: drain the main-thread queue; advance time; fixed steps (FixedUpdate, physics hook,
// routines waiting for the fixed step); Start for new components; Update; routines waiting for the next
// frame, seconds or a condition; tween hook; LateUpdate; render hook; end-of-frame routines; deferred
// destroys; frame count + 1.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"

namespace engine {

class Component;
class GameObject;
class Object;
class Scene;

enum class FramePhase {
    FrameStart,  // after the main-thread queue, before time advances
    PhysicsStep, // once per fixed step, after FixedUpdate
    Tweens,      // after the routine pass
    Render,      // after LateUpdate
    FrameEnd,    // after deferred destroys
};

struct EngineSettings {
    bool headless = true;
    double headlessDelta = 1.0 / 60.0;
    uint64_t seed = 0x6b66696768745ull;
};

class Engine {
public:
    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();
    static Engine& I();

    const EngineSettings& Settings() const { return mSettings; }

    // ---- frame ----
    void Tick(double realDelta);
    void Tick() { Tick(mSettings.headlessDelta); }
    void RunFrames(int frames);
    // Runs headless frames until the predicate holds or the frame budget is spent; returns the predicate.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);
    bool InFrame() const { return mInFrame; }

    int AddHook(FramePhase phase, std::function<void()> fn, int order = 0);
    void RemoveHook(int id);

    TimeState& GetTime() { return mTime; }
    RoutineScheduler& Routines() { return mRoutines; }
    Random& GetRandom() { return mRandom; }
    MainThreadQueue& Queue() { return mQueue; }

    // ---- application events ----
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit(); // at most once per engine
    void RequestQuit() { mQuitRequested = true; }
    bool QuitRequested() const { return mQuitRequested; }
    bool HasFocus() const { return mHasFocus; }

    // ---- scenes ----
    Scene* ActiveScene() const { return mActiveScene; }
    void SetActiveScene(Scene* scene);
    Scene* CreateScene(const std::string& name, int buildIndex = -1);
    // Destroys every object of the scene now and removes it.
    void UnloadScene(Scene* scene);
    Scene* FindScene(const std::string& name) const;
    Scene* SceneByBuildIndex(int buildIndex) const;
    // Scenes in load order; the survivors' scene comes last.
    std::vector<Scene*> LoadedScenes() const;
    // Objects moved here survive scene unloads.
    Scene* PersistentScene() const { return mPersistent.get(); }
    void DontDestroyOnLoad(GameObject* object);

    // Depth-first over every loaded scene, first object that is active in the hierarchy (unless
    // includeInactive) and carries a live T.
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    GameObject* FindObjectByName(const std::string& name) const;

    // ---- destruction ----
    void Destroy(Object* object);           // at the end of the frame
    void DestroyImmediate(Object* object);  // now (tools and tests)

    // ---- services ----
    template <class T> void SetService(std::shared_ptr<T> service) { mServices[typeid(T)] = std::move(service); }
    template <class T> T* GetService() const {
        auto it = mServices.find(typeid(T));
        return it == mServices.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    size_t LiveComponentCount() const;
    // Bumped whenever any object's structure version is (see GameObject::StructureVersion) and whenever a
    // scene's list of roots changes: caches over the whole hierarchy compare it.
    uint64_t StructureEpoch() const { return mStructureEpoch; }
    // How many components each per-frame phase calls (diagnostics and tests): components that override none
    // of those calls leave the lists after their first frame.
    struct PhaseSizes {
        size_t update, fixedUpdate, lateUpdate;
    };
    PhaseSizes PhaseListSizes() const;
    // How many entries the list of awoken components (for application events) holds, destroyed ones not yet
    // dropped included (diagnostics and tests: it must follow the live components, not every one ever made).
    size_t AwokenListSize() const { return mAwoken.size(); }

private:
    friend class GameObject;
    friend class Component;

    struct UpdateEntry {
        Component* component;
        int order;
        uint64_t seq;
    };
    // The live components that take part in one per-frame phase, sorted by (order, seq); a null component is
    // a removed entry until the next compaction. Components enabled while a phase runs wait in `pending`.
    // A component whose base version of the call ran (it does not override it) leaves the list for good.
    struct PhaseList {
        const char* name;
        void (*call)(Component*);
        uint8_t idleBit;
        std::vector<UpdateEntry> entries;
        std::vector<UpdateEntry> pending;
        bool dirty = false;
    };
    struct Hook {
        int id;
        FramePhase phase;
        int order;
        std::function<void()> fn;
    };

    // lifecycle plumbing called by GameObject and Component
    void OnComponentAttached(Component* c);
    void Activate(Component* c);   // object became active in hierarchy (or component just attached to one)
    void Deactivate(Component* c); // object became inactive in hierarchy
    void SetLive(Component* c, bool live);
    void DestroyNow(GameObject* o);
    void DestroyNow(Component* c, bool detach);
    void Bury(std::shared_ptr<Object> o) { mGraveyard.push_back(std::move(o)); }
    void TouchStructure() { ++mStructureEpoch; }

    void RunHooks(FramePhase phase);
    void RunFixedStep();
    void RunStarts();
    void RunPhase(PhaseList& list);
    void FlushPendingEntries();
    void Insert(PhaseList& list, const UpdateEntry& entry);
    void Remove(PhaseList& list, Component* c);
    void FlushDestroys();

    template <class T> static void Collect(GameObject* o, bool includeInactive, std::vector<T*>& out, bool firstOnly);

    EngineSettings mSettings;
    TimeState mTime;
    RoutineScheduler mRoutines{mTime};
    Random mRandom;
    MainThreadQueue mQueue;
    std::vector<std::unique_ptr<Scene>> mScenes;
    std::vector<std::unique_ptr<Scene>> mRetiredScenes;
    std::unique_ptr<Scene> mPersistent;
    Scene* mActiveScene = nullptr;

    PhaseList mUpdateList;
    PhaseList mFixedUpdateList;
    PhaseList mLateUpdateList;
    PhaseList* const mPhaseLists[3] = {&mUpdateList, &mFixedUpdateList, &mLateUpdateList};
    size_t mLiveCount = 0;
    uint64_t mStructureEpoch = 1;
    int mIterating = 0;
    uint64_t mNextEnableSeq = 1;
    std::vector<Ref<Component>> mStartQueue;
    std::vector<std::weak_ptr<Object>> mAwoken; // every component that ran Awake, for application events
    size_t mAwokenPruneAt = 1024;               // the size at which destroyed ones are next dropped

    std::vector<std::weak_ptr<Object>> mDestroyQueue;
    std::vector<std::shared_ptr<Object>> mGraveyard;

    std::vector<Hook> mHooks;
    int mNextHookId = 1;
    std::map<std::type_index, std::shared_ptr<void>> mServices;

    bool mInFrame = false;
    bool mQuitRequested = false;
    bool mQuitSent = false;
    bool mHasFocus = true;
    Engine* mPrevious = nullptr;
};

} // namespace engine

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

template <class T> void Engine::Collect(GameObject* o, bool includeInactive, std::vector<T*>& out, bool firstOnly) {
    if (!includeInactive && !o->ActiveInHierarchy()) return;
    if (!o->IsDestroyed()) {
        for (T* t : o->GetComponents<T>()) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (auto& child : o->Children()) {
        Collect<T>(child.get(), includeInactive, out, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T> T* Engine::FindObjectOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (Scene* s : LoadedScenes())
        for (auto& root : s->Roots()) {
            Collect<T>(root.get(), includeInactive, out, true);
            if (!out.empty()) return out.front();
        }
    return nullptr;
}

template <class T> std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (Scene* s : LoadedScenes())
        for (auto& root : s->Roots()) Collect<T>(root.get(), includeInactive, out, false);
    return out;
}

} // namespace engine
