#pragma once
// The one door through which analytics events leave. This is the part the framework and the player record
// rely on: the event forms, the menu-time and currency events, the permission request and the settings
// asset's tester check. Delivered events are kept in order (the most recent MaxKeptEvents) until the sinks
// are built on top of Deliver.
#include <deque>
#include <memory>
#include <string>

#include "engine/data/Json.h"
#include "framework/config/FrameworkGlobalConfig.h"
#include "framework/singleton/SingletonMono.h"

class TrackingManager : public KFramework::SingletonMono<TrackingManager> {
public:
    // Parameter name to value (text or number), in insertion order.
    using ParameterMap = engine::Json;
    struct SentEvent {
        std::string name;
        ParameterMap parameters;
    };
    static constexpr size_t MaxKeptEvents = 256;

    std::shared_ptr<KFramework::FrameworkGlobalConfig> _Config;

    void TrackEvent(const std::string& eventName);
    void TrackEvent(const std::string& eventName, const ParameterMap& parameters);
    // One text parameter Key = value.
    void TrackEvent(const std::string& eventName, const std::string& Key, const std::string& value);

    // "MENU" with "name" and "time", then every extra parameter.
    virtual void TrackMenuActiveTime(const std::string& menuName, float time, const ParameterMap* extra);
    virtual void CloudEarnVirtualCurrency(const std::string& type, int amount, const std::string& reason,
                                          const ParameterMap* additionalParams);
    virtual void CloudSpendVirtualCurrency(const std::string& type, int amount, const std::string& reason,
                                           const ParameterMap* additionalParams);

    // Asks once per run for the tracking permission; on this platform it only records the request.
    void RequestATTracking(float delay);
    bool HasRequestedATT() const { return hasRequestATT; }
    bool IsRequestingATT() const { return false; }

    const std::deque<SentEvent>& SentEvents() const { return mSent; }

protected:
    void Start() override;
    // Hands one event to the sinks.
    virtual void Deliver(const std::string& eventName, const ParameterMap& parameters);

private:
    void SendCurrency(const char* eventName, const std::string& type, int amount, const std::string& reason,
                      const ParameterMap* additionalParams);

    bool hasRequestATT = false;
    std::deque<SentEvent> mSent;
};
