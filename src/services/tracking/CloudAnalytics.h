#pragma once
// The cloud analytics sink: once the cloud services have started it sets the device id as the user id,
// switches collection on and logs the login event; events before that are dropped (the manager holds them
// until then anyway). Texts stay texts, floats and decimals become floating parameters, ints integers.
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/CloudServices.h"
#include "services/tracking/IAnalytic.h"

class CloudAnalytics : public IAnalytic {
public:
    bool InitSuccess() const override { return mState->initSuccess; }
    void Init(const std::vector<std::string>& args) override;
    void TrackEvent(const std::string& name, ParameterMap& parameters) override;
    void TrackEvent(const std::string& name) override;
    void ApplicationOnPause(bool) override {}

    static engine::CloudParameter ParseParameter(const std::string& name, const TrackingValue& value);
    const std::string& UDID() const { return mState->mUDID; }

private:
    struct State {
        bool initSuccess = false;
        std::string mUDID;
    };
    std::shared_ptr<State> mState = std::make_shared<State>();
};
