/*
 * Links a component to its object and to the engine: lookups go through the object, while the live
 * state and coroutines go through the engine. Where the current engine may be absent, the calls
 * that need it are skipped.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    if (!mGameObject) throw NullReferenceError("component without an object");
    return mGameObject->GetTransform();
}

const std::string& Component::Name() const {
    // Gives the returned reference something lasting to point to when there is no object.
    static const std::string kNone;
    return mGameObject ? mGameObject->Name() : kNone;
}

std::string Component::TypeName() const {
    if (const std::string* registered = ComponentRegistry::NameOf(typeid(*this))) return *registered;
    int status = 0;
    const char* mangled = typeid(*this).name();
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    // The demangled text is allocated with malloc and has been copied into name; freeing null
    // after a failure does nothing.
    std::free(demangled);
    return name;
}

void Component::SetEnabled(bool enabled) {
    if (mEnabled == enabled) return;
    mEnabled = enabled;
    if (mGameObject) mGameObject->TouchStructure();
    // The flag is already stored, but the engine is told only about a component that has awoken,
    // is not destroyed and sits on an active object.
    if (mDestroyed || !mAwoken || !mGameObject || !mGameObject->ActiveInHierarchy()) return;
    if (Engine* e = Engine::Current()) e->SetLive(this, enabled);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!routine) return {};
    // Ownership leaves the routine here and passes on with the handle.
    auto h = routine.Release();
    auto s = Engine::I().Routines().Start(this, h, h.promise());
    return RoutineHandle(s);
}

void Component::StopCoroutine(const RoutineHandle& handle) { handle.Stop(); }

void Component::StopAllCoroutines() {
    if (Engine* e = Engine::Current()) e->Routines().StopAll(this);
}

} // namespace engine
