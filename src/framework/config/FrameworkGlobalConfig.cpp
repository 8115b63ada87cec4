/*
 * Loads the settings asset and answers two questions from it: the app id for a package, and
 * whether this machine is on a tester network. The tester result and its checked flag are static,
 * so all config objects share them.
 */
#include "framework/config/FrameworkGlobalConfig.h"

#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/data/Resources.h"
#include "framework/ProcessState.h"
#include "framework/config/iOSATTConfig.h"
#include "framework/util/Utility.h"

KF_REGISTER_RESET(KFramework::FrameworkGlobalConfig::ResetForTests)
// The permission-prompt record has no source of its own; it is embedded in this config.
KF_REGISTER_RESET(iOSATTConfig::ResetForTests)

namespace KFramework {

std::shared_ptr<FrameworkGlobalConfig> FrameworkGlobalConfig::Load(const std::string& resourcePath) {
    std::string error;
    auto json = engine::Resources::LoadJson(resourcePath, &error);
    if (!json) return nullptr; // Resources has reported it
    auto config = std::make_shared<FrameworkGlobalConfig>();
    // A config that fails part way is dropped, so callers get a complete one or null.
    if (!engine::FromJson(*json, *config, &error)) {
        engine::Log::Error(engine::Resources::FilePath(resourcePath), ": ", error);
        return nullptr;
    }
    return config;
}

std::string FrameworkGlobalConfig::GetiOSAppId(const std::string& packageId) const {
    for (const iOSAppIdData& entry : _iOSAppIds)
        if (entry.packageId == packageId) return entry.appId;
    return {};
}

void FrameworkGlobalConfig::CheckTester() const {
    // A config without a fragment list returns before the flag is set, so another config can still
    // make the check.
    if (_IsTesterChecked || !_TesterLocalAddress) return;
    const std::vector<std::string> addresses = Utility::GetLocalIPAddress();
    for (const std::string& fragment : *_TesterLocalAddress) {
        if (sIsTester) break;
        // A fragment may match anywhere in the address, not only at its start.
        for (const std::string& address : addresses)
            if (address.find(fragment) != std::string::npos) {
                sIsTester = true;
                break;
            }
    }
    // Set even when nothing matched, so later address changes are not noticed until ResetForTests.
    _IsTesterChecked = true;
}

} // namespace KFramework
