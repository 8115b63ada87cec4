#include "framework/FrameworkState.h"

#include "framework/config/FrameworkGlobalConfig.h"
#include "framework/pool/ObjectPool.h"
#include "framework/pool/PoolTemplates.h"
#include "framework/singleton/SingletonRegistry.h"
#include "framework/util/Utility.h"

namespace KFramework {

void FrameworkState::ResetForTests() {
    SingletonRegistry::ResetAll();
    Utility::ResetForTests();
    ObjectPool::ResetForTests();
    PoolTemplates::ResetForTests();
    FrameworkGlobalConfig::ResetForTests();
    iOSATTConfig::isChecked = false;
}

} // namespace KFramework
