#pragma once
// Sends one event when its object is shown: 0.1 s after the object becomes active, unless it went inactive
// meanwhile (then the event is dropped). EventName is set in the template; EventData only by code.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/data/Reflect.h"
#include "services/tracking/ParameterMap.h"

class AutoTracking : public engine::Component {
public:
    static constexpr double DelaySeconds = 0.1;

    std::string EventName;
    ParameterMap EventData;
    bool allowTrack = false;

    KF_FIELDS(AutoTracking, EventName)

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine CRTrack();
};
