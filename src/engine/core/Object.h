#pragma once
// Base of everything that lives in a scene (objects and components). Owned through shared_ptr by the
// engine; everything else holds weak handles (Ref) that read as null once the object is destroyed.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

class NullReferenceError : public std::runtime_error {
public:
    explicit NullReferenceError(const std::string& what) : std::runtime_error(what) {}
};

class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t InstanceId() const { return mInstanceId; }
    // True once Destroy has taken effect (or DestroyImmediate ran); such an object reads as absent.
    bool IsDestroyed() const { return mDestroyed; }

    virtual const std::string& Name() const = 0;

protected:
    friend class Engine;
    friend class GameObject;
    bool mDestroyed = false;

private:
    uint64_t mInstanceId;
};

// True when the object exists and is not destroyed. Use this, not a plain null test, on any scene reference.
inline bool IsAlive(const Object* o) { return o != nullptr && !o->IsDestroyed(); }

} // namespace engine
