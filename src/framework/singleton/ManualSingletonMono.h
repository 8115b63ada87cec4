#pragma once
// A scene singleton that registers itself when its object is created (the first one wins), unregisters when
// it is destroyed and is never made on demand: I() is null before the first T exists and after it is gone,
// even when a later T still lives (that one was created while the first was registered).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/ProcessState.h"

namespace KFramework {

template <class T> class ManualSingletonMono : public engine::Component {
public:
    static T* I() { return sInstance.Get(); }
    static T* instance() { return sInstance.Get(); }
    static bool IsInstanceValid() { return sInstance.Get() != nullptr; }
    static void ResetForTests() { sInstance.Reset(); }

protected:
    // Creation hook.
    void Awake() override {
        Touch();
        if (sInstance.Get() == nullptr)
            if (T* self = dynamic_cast<T*>(this)) sInstance.Reset(self);
    }
    // Destruction hook.
    void OnDestroy() override {
        T* current = sInstance.Get();
        if (current != nullptr && current == dynamic_cast<T*>(this)) sInstance.Reset();
    }

private:
    static void Touch() {
        static const bool registered = (ProcessState::AddReset([] { sInstance.Reset(); }), true);
        (void)registered;
    }
    inline static engine::Ref<T> sInstance;
};

} // namespace KFramework
