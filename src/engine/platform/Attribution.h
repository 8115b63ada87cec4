#pragma once
// The install-attribution service: started with a developer key and an app id, it gives the install a user
// id, takes events with text parameters, records cross-promotion impressions and attributes a
// cross-promotion click, handing the store link back through the receiver's callback (on the main thread).
// LocalAttribution is the desktop service; RecordingAttribution is the test double.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

using AttributionParameters = std::vector<std::pair<std::string, std::string>>;

struct AttributionReceiver {
    // The install's conversion data, as names and texts.
    std::function<void(const AttributionParameters&)> onConversionData;
    // A store page to open, answered to an attributed cross-promotion click.
    std::function<void(const std::string& link)> onStoreLink;
};

class Attribution {
public:
    virtual ~Attribution() = default;

    // False when it does not start (an empty key or app id): then it stays silent for the run.
    virtual bool Start(const std::string& developerKey, const std::string& appId, AttributionReceiver receiver) = 0;
    virtual void StartTracking() = 0;
    virtual bool Started() const = 0;
    // The install's user id once started, else empty.
    virtual std::string UserId() const = 0;
    virtual void SendEvent(const std::string& name, const AttributionParameters& parameters) = 0;
    virtual void RecordCrossPromoteImpression(const std::string& appId, const std::string& campaign,
                                              const AttributionParameters& parameters) = 0;
    virtual void AttributeAndOpenStore(const std::string& appId, const std::string& campaign,
                                       const AttributionParameters& parameters) = 0;
};

// The test double: starts like the real one (key and app id needed), records every call, and answers a
// click with the link the test set (at the next frame).
class RecordingAttribution : public Attribution {
public:
    struct Call {
        std::string what; // "event", "impression", "open_store"
        std::string name; // event name or app id
        std::string campaign;
        AttributionParameters parameters;
    };

    std::string userId = "recording-attribution-user";
    // Answer to AttributeAndOpenStore; empty: no link comes back.
    std::string storeLink;

    bool Start(const std::string& developerKey, const std::string& appId, AttributionReceiver receiver) override;
    void StartTracking() override { trackingStarted = true; }
    bool Started() const override { return mStarted; }
    std::string UserId() const override { return mStarted ? userId : std::string(); }
    void SendEvent(const std::string& name, const AttributionParameters& parameters) override;
    void RecordCrossPromoteImpression(const std::string& appId, const std::string& campaign,
                                      const AttributionParameters& parameters) override;
    void AttributeAndOpenStore(const std::string& appId, const std::string& campaign,
                               const AttributionParameters& parameters) override;

    // Delivers conversion data as the service would.
    void SendConversionData(const AttributionParameters& data);

    std::vector<Call> calls;
    std::vector<std::string> EventNames() const;
    int starts = 0;
    bool trackingStarted = false;
    std::string startedKey;
    std::string startedAppId;

private:
    bool mStarted = false;
    AttributionReceiver mReceiver;
};

} // namespace engine
