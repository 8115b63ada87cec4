#pragma once
// The framework's platform over the engine's platform services (preferences, device id, data folder,
// reachability, local addresses). FrameworkPlatform::Current installs it when no other one was given.
#include "framework/util/FrameworkPlatform.h"

namespace KFramework {

class EngineFrameworkPlatform : public FrameworkPlatform {
public:
    std::string GetPreference(const std::string& key, const std::string& defaultValue) override;
    // Stored and written out at once: the device id must survive a crash before the next save.
    bool SetPreference(const std::string& key, const std::string& value) override;
    std::string DeviceUniqueIdentifier() override;
    void SetDeviceIdCheck(engine::DeviceId::SaveCheck check) override;
    std::string PersistentDataPath() override;
    bool IsNetworkReachable() override;
    std::vector<std::string> LocalIPv4Addresses() override;
};

} // namespace KFramework
