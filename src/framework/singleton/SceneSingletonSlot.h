#pragma once
// The lookup shared by SingletonMono and SingletonUI: the stored instance, else the first active T in the
// loaded scenes, else a new root object "[@T]" carrying a T.
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "framework/ProcessState.h"
#include "framework/singleton/TypeName.h"

namespace KFramework {

template <class T> class SceneSingletonSlot {
public:
    T* Get() {
        Touch();
        if (T* t = mRef.Get()) return t;
        engine::Engine& e = engine::Engine::I();
        T* found = e.FindObjectOfType<T>();
        if (!found) {
            engine::GameObject* go = engine::GameObject::Create("[@" + ShortTypeName<T>() + "]");
            // A T's Awake that asks for the instance finds this component already attached.
            found = go->AddComponent<T>();
        }
        mRef.Reset(found);
        return found;
    }
    bool IsValid() const { return mRef.Get() != nullptr; }
    void Reset() { mRef.Reset(); }

private:
    void Touch() {
        if (mRegistered) return;
        mRegistered = true;
        ProcessState::AddReset([this] { Reset(); });
    }
    engine::Ref<T> mRef;
    bool mRegistered = false;
};

} // namespace KFramework
