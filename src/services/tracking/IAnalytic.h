#pragma once
// One destination of analytics events (the in-house collector, the cloud analytics, the attribution service).
#include <string>
#include <vector>

#include "services/tracking/ParameterMap.h"

class IAnalytic {
public:
    virtual ~IAnalytic() = default;
    // The sink started.
    virtual bool InitSuccess() const = 0;
    virtual void Init(const std::vector<std::string>& args) = 0;
    // The map is the one the manager hands every sink of the call in turn; a sink may add to it.
    virtual void TrackEvent(const std::string& name, ParameterMap& parameters) = 0;
    virtual void TrackEvent(const std::string& name) = 0;
    virtual void ApplicationOnPause(bool paused) = 0;
};
