/*
 * Finds the platform among the running engine's services and installs the default adapter on the
 * first request, so later calls share it and one installed earlier wins.
 */
#include "framework/util/FrameworkPlatform.h"

#include <memory>

#include "engine/core/Engine.h"
#include "framework/util/EngineFrameworkPlatform.h"

namespace KFramework {

FrameworkPlatform* FrameworkPlatform::Current() {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return nullptr;
    if (FrameworkPlatform* installed = e->GetService<FrameworkPlatform>()) return installed;
    auto adapter = std::make_shared<EngineFrameworkPlatform>();
    e->SetService<FrameworkPlatform>(adapter);
    // The pointer is borrowed: the engine's service entry owns the adapter once this shared_ptr
    // goes.
    return adapter.get();
}

} // namespace KFramework
