#pragma once
// Weak handle to a scene object or component. A destroyed target reads as null; calling through a null
// handle throws NullReferenceError, which the engine's boundaries catch and log.
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Object.h"

namespace engine {

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) { Reset(other.Get()); }

    void Reset(T* target = nullptr) {
        if (target == nullptr) {
            mWeak.reset();
            mRaw = nullptr;
            return;
        }
        mWeak = static_cast<const Object*>(target)->weak_from_this();
        mRaw = target;
    }

    // The live target, or nullptr when unset, released or destroyed.
    T* Get() const {
        if (mRaw == nullptr || mWeak.expired()) return nullptr;
        if (static_cast<const Object*>(mRaw)->IsDestroyed()) return nullptr;
        return mRaw;
    }

    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }

    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    T* Checked() const {
        T* t = Get();
        if (t == nullptr) throw NullReferenceError(std::string("null reference to ") + typeid(T).name());
        return t;
    }

    std::weak_ptr<const Object> mWeak;
    T* mRaw = nullptr;
};

} // namespace engine
