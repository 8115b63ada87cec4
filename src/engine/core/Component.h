#pragma once
// A behaviour attached to a scene object. The engine calls its lifecycle in a fixed order (see Engine.h and
// src/engine/README.md); every call is guarded so an exception is logged with the object's name and the
// frame goes on.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* GetGameObject() const { return mGameObject; }
    Transform& GetTransform() const;
    const std::string& Name() const override;

    bool Enabled() const { return mEnabled; }
    void SetEnabled(bool enabled);
    // Enabled, awake and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const { return mLive; }

    // Lower numbers run first in every phase; ties go by the order components were first enabled.
    virtual int ExecutionOrder() const { return 0; }
    // Type name used in logs and templates; registered types override it through the registry.
    virtual std::string TypeName() const;

    // Timed routines hosted by this component. The first step runs inside StartCoroutine.
    RoutineHandle StartCoroutine(Routine routine);
    template <class T> Task<T> StartTask(Task<T> task) {
        task.StartOn(this);
        return task;
    }
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    template <class T> T* GetComponent() const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class Engine;
    friend class GameObject;
    friend class RoutineScheduler;
    friend struct LifecycleCalls;

    // The per-frame calls (override them in any section). The engine keeps one list per phase; these base
    // versions run only for a component that does not override them and take it off that phase's list, so
    // a component without per-frame work costs nothing per frame. Private, so that no override can call one
    // of them as its base by mistake.
    enum IdlePhase : uint8_t { kIdleUpdate = 1, kIdleFixedUpdate = 2, kIdleLateUpdate = 4 };
    virtual void Update() { mIdlePhases |= kIdleUpdate; }
    virtual void FixedUpdate() { mIdlePhases |= kIdleFixedUpdate; }
    virtual void LateUpdate() { mIdlePhases |= kIdleLateUpdate; }
    uint8_t mIdlePhases = 0;

    GameObject* mGameObject = nullptr;
    bool mEnabled = true;
    bool mAwoken = false;
    bool mStarted = false;
    bool mLive = false;        // currently counted as active and enabled
    bool mEverEnabled = false; // has its update-order sequence number
    bool mStartQueued = false;
    int mOrder = 0;
    uint64_t mEnableSeq = 0;
    std::vector<std::weak_ptr<RoutineState>> mRoutines;
    size_t mRoutinesPruneAt = 16; // finished entries are dropped when the list reaches this size
};

} // namespace engine
