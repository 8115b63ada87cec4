#pragma once
// The in-house collector: on a device inside the makers' network it posts every full event as JSON to the
// collector's address, one post at a time. It is on only when the address ("endpoints.collector") is set and
// one of the machine's IPv4 addresses starts with "tracking.collector_prefix" (a real prefix: a fragment
// found anywhere could match a foreign network and send the device id there in clear). Both settings are
// empty by default, so no collector runs out of the box.
//
// Each post waits at most "tracking.collector_timeout_seconds" (10); a time-out is a failure. A failure
// retries the same event a second later; ten failures in a row switch the collector off for the run.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/data/Json.h"
#include "services/tracking/IAnalytic.h"

namespace engine {
class Component;
}

struct LocalEventData {
    std::string name;
    ParameterMap data;
};

class LocalAnalytics : public IAnalytic {
public:
    static constexpr int MaxFailures = 10;
    static constexpr double DefaultTimeoutSeconds = 10.0;

    // The posting routine runs on `host` (the tracking manager).
    explicit LocalAnalytics(engine::Component* host) : mHost(host) {}

    std::string ServerPrefix;
    std::string ServerPostLink;
    std::deque<LocalEventData> currentStack;
    int64_t eventCount = 0;

    bool InitSuccess() const override { return mInitSuccess; }
    void Init(const std::vector<std::string>& args) override;
    void TrackEvent(const std::string& name, ParameterMap& parameters) override;
    void TrackEvent(const std::string& name) override;
    void ApplicationOnPause(bool) override {}

    // The post's body: bundleId, appVersion, idfa, eventName and, with parameters, params.
    static engine::Json BuildPost(const std::string& bundleId, const std::string& appVersion, const std::string& idfa,
                                  const LocalEventData& event);
    // Whether some address starts with the prefix (an empty prefix matches nothing).
    static bool InsideNetwork(const std::vector<std::string>& addresses, const std::string& prefix);

private:
    engine::Routine CRPostEventThread();

    engine::Component* mHost;
    bool mInitSuccess = false;
};
