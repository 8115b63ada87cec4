#pragma once
// What the framework needs of the platform: the preferences store, the device identifier, the data folder,
// reachability and the local addresses. The running engine holds one as a service: by default the adapter
// over the engine's platform services (EngineFrameworkPlatform); tests may install a scripted double.
#include <string>
#include <vector>

#include "engine/platform/DeviceId.h"

namespace KFramework {

class FrameworkPlatform {
public:
    virtual ~FrameworkPlatform() = default;
    virtual std::string GetPreference(const std::string& key, const std::string& defaultValue) = 0;
    // False when the value could not be kept.
    virtual bool SetPreference(const std::string& key, const std::string& value) = 0;
    // The platform's own identifier for this device; empty when it has none. A platform that keeps copies of
    // it brings them in step here (and leaves the one it chose in the preference the framework reads).
    virtual std::string DeviceUniqueIdentifier() = 0;
    // What the saves can tell about the device id, for a platform that has to choose between its copies or
    // has lost them all (the engine's device id). Others ignore it.
    virtual void SetDeviceIdCheck(engine::DeviceId::SaveCheck /*check*/) {}
    // The folder where the game keeps its files, without a trailing "/"; empty when there is none.
    virtual std::string PersistentDataPath() = 0;
    virtual bool IsNetworkReachable() = 0;
    // IPv4 addresses of this machine as dotted text; may throw.
    virtual std::vector<std::string> LocalIPv4Addresses() = 0;

    // The running engine's platform (the engine adapter unless another was installed), or null without an
    // engine.
    static FrameworkPlatform* Current();
};

} // namespace KFramework
