#include "framework/util/FrameworkPlatform.h"

#include "engine/core/Engine.h"

namespace KFramework {

FrameworkPlatform* FrameworkPlatform::Current() {
    engine::Engine* e = engine::Engine::Current();
    return e ? e->GetService<FrameworkPlatform>() : nullptr;
}

} // namespace KFramework
