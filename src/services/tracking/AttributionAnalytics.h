#pragma once
// The attribution sink, a component on the tracking manager's child "AttributionObject". It starts only with
// a developer key and an app id; limited events go to the attribution service with every value as text.
// The service's conversion data is kept under "TRK_CONVERSION_DATA" and handed to the tracking manager; a
// store link it answers to a cross-promotion click is opened with the platform's opener.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "services/tracking/IAnalytic.h"

class AttributionAnalytics : public engine::Component, public IAnalytic {
public:
    static constexpr const char* ConversionDataKey = "TRK_CONVERSION_DATA";

    bool InitSuccess() const override { return mInitSuccess; }
    // args: [developer key, app id].
    void Init(const std::vector<std::string>& args) override;
    void TrackEvent(const std::string& name, ParameterMap& parameters) override;
    void TrackEvent(const std::string& name) override;
    void ApplicationOnPause(bool) override {}

    // The service's user id of this install once started, else none.
    std::optional<std::string> UDID() const;
    // The stored conversion data, empty text when none.
    static std::string GetConversionData();

private:
    bool mInitSuccess = false;
};
