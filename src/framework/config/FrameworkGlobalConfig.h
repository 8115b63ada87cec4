#pragma once
// The framework's settings asset (assets/Settings/FrameworkGlobalConfig.json): the ads configurations, the
// other platform's build settings and the address fragments of the makers' test network.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/Reflect.h"
#include "framework/config/BaseAdapterConfig.h"
#include "framework/config/KeyStringConfig.h"
#include "framework/config/iOSATTConfig.h"
#include "framework/config/iOSAppIdData.h"

namespace KFramework {

class FrameworkGlobalConfig {
public:
    static constexpr const char* ResourcePath = "Settings/FrameworkGlobalConfig";

    FrameworkGlobalConfig() = default;
    FrameworkGlobalConfig(std::shared_ptr<BaseAdapterConfig> adsConfig, std::shared_ptr<BaseAdapterConfig> adsConfigVIP)
        : _AdsConfig(std::move(adsConfig)), _AdsConfigVIP(std::move(adsConfigVIP)) {}

    // The asset, or null with an error naming the file and the JSON path.
    static std::shared_ptr<FrameworkGlobalConfig> Load(const std::string& resourcePath = ResourcePath);

    std::shared_ptr<BaseAdapterConfig> _AdsConfig;
    std::shared_ptr<BaseAdapterConfig> _AdsConfigVIP;
    iOSATTConfig iosATT;
    std::vector<std::string> _iOSAdditionalFramework;
    std::vector<iOSAppIdData> _iOSAppIds;
    std::vector<KeyStringConfig> iOSPListCustomkey;
    std::string androidAttributionStore;
    // Absent (null in the asset): no tester check at all.
    std::optional<std::vector<std::string>> _TesterLocalAddress;

    KF_FIELDS(FrameworkGlobalConfig, _AdsConfig, _AdsConfigVIP, iosATT, _iOSAdditionalFramework, _iOSAppIds,
              iOSPListCustomkey, androidAttributionStore, _TesterLocalAddress)

    // The ads manager's current configuration.
    std::shared_ptr<BaseAdapterConfig> AdsConfig() const { return _AdsConfig; }
    const std::vector<std::string>& iOSAdditionalFramework() const { return _iOSAdditionalFramework; }
    void SetiOSAdditionalFramework(std::vector<std::string> value) { _iOSAdditionalFramework = std::move(value); }

    // The appId of the first entry with exactly this package id; empty when none.
    std::string GetiOSAppId(const std::string& packageId) const;
    // Once per process: IsTester becomes true when a local IPv4 address contains one of the fragments.
    void CheckTester() const;

    static bool IsTester() { return sIsTester; }
    static void ResetForTests() {
        sIsTester = false;
        _IsTesterChecked = false;
    }

protected:
    static void SetIsTester(bool value) { sIsTester = value; }

private:
    inline static bool sIsTester = false;
    inline static bool _IsTesterChecked = false;
};

} // namespace KFramework
