#include "framework/ui/BaseUIMenu.h"

#include "engine/data/ComponentRegistry.h"
#include "framework/ui/CanvasManager.h"

KF_REGISTER_COMPONENT(KFramework::BaseUIMenu)

namespace KFramework {

void BaseUIMenu::Init(const OptionalInitParams&) {}

void BaseUIMenu::Pop() { CanvasManager::PopSelf(this, false); }

} // namespace KFramework
