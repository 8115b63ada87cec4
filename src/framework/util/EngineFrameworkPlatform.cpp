/*
 * Forwards the framework's platform calls to the matching engine services. It keeps no state and
 * looks the service up on each call, so nothing here has to be refreshed when a service changes.
 */
#include "framework/util/EngineFrameworkPlatform.h"

#include "engine/platform/DataFolder.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/NetworkInfo.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Reachability.h"

namespace KFramework {

std::string EngineFrameworkPlatform::GetPreference(const std::string& key, const std::string& defaultValue) {
    return engine::PlatformServices::GetPreferences().GetString(key, defaultValue);
}

bool EngineFrameworkPlatform::SetPreference(const std::string& key, const std::string& value) {
    engine::Preferences& prefs = engine::PlatformServices::GetPreferences();
    prefs.SetString(key, value);
    // Saving has to follow SetString, or the new value would not be written; the caller learns
    // from this result whether it was kept.
    return prefs.Save();
}

std::string EngineFrameworkPlatform::DeviceUniqueIdentifier() { return engine::PlatformServices::GetDeviceId().Get(); }

// Hand the check over before the first successful Utility::GetUDID: that method caches the id and
// does not ask the platform again.
void EngineFrameworkPlatform::SetDeviceIdCheck(engine::DeviceId::SaveCheck check) {
    engine::PlatformServices::GetDeviceId().SetSaveCheck(std::move(check));
}

std::string EngineFrameworkPlatform::PersistentDataPath() { return engine::PlatformServices::GetDataFolder().Path(); }

bool EngineFrameworkPlatform::IsNetworkReachable() { return engine::PlatformServices::GetReachability().IsReachable(); }

// Exceptions pass through here; Utility::GetLocalIPAddress catches them.
std::vector<std::string> EngineFrameworkPlatform::LocalIPv4Addresses() {
    return engine::PlatformServices::GetNetworkInfo().LocalIPv4Addresses();
}

} // namespace KFramework
