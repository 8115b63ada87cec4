#pragma once
// The host of the UI's timed routines (screen transitions, the awaitable pushes). It lives on an object of
// the persistent scene for the whole run, so a routine never dies with the screen that started it: a
// screen closed or destroyed mid-transition still gets its input block lowered.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace KFramework {

class UIRoutineHost : public engine::Component {
public:
    // The host, made on first use in the running engine.
    static UIRoutineHost* I();
    static void ResetForTests() { sHost.Reset(); }

private:
    inline static engine::Ref<UIRoutineHost> sHost;
};

} // namespace KFramework
