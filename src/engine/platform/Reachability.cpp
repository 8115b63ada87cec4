#include "engine/platform/Reachability.h"

#include "engine/platform/Settings.h"

namespace engine {

bool SettingsReachability::IsReachable() const { return !(mSettings && mSettings->Offline()); }

} // namespace engine
