/*
 * Creates the routine host on first request and returns the same one until it is reset or gone.
 */
#include "framework/ui/UIRoutineHost.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "framework/ProcessState.h"

namespace KFramework {

UIRoutineHost* UIRoutineHost::I() {
    // The static initialiser adds the reset hook once, however often the host is requested.
    static const bool registered = (ProcessState::AddReset([] { ResetForTests(); }), true);
    (void)registered;
    if (UIRoutineHost* host = sHost.Get()) return host;
    engine::Engine& e = engine::Engine::I();
    engine::GameObject* o = engine::GameObject::CreateInScene("[UIRoutines]", e.PersistentScene());
    sHost.Reset(o->AddComponent<UIRoutineHost>());
    return sHost.Get();
}

} // namespace KFramework
