#pragma once
// The cloud services the game starts once: a dependency check, the installation id, analytics (user id,
// user properties, the collection switch, events with typed parameters) and remote configuration (defaults,
// fetch with its last status, activation, values tagged with their source).
//
// Every answer is delivered on the main thread through the main-thread queue, never inside the call that
// asked for it. LocalCloudServices is the desktop service (events to a local log, values from a file or a set
// address); ScriptedCloudServices is the test double.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

enum class eCloudDependencyStatus {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdaterequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
};
const char* CloudDependencyStatusName(eCloudDependencyStatus status);

enum class eCloudFetchStatus { Success = 0, Failure = 1, Pending = 2 };
enum class eCloudFetchFailureReason { Invalid = 0, Throttled = 1, Error = 2 };
const char* CloudFetchFailureReasonName(eCloudFetchFailureReason reason);

// Where a remote value comes from: nothing known (the static value), the defaults, or the server.
enum class eCloudValueSource { StaticValue = 0, RemoteValue = 1, DefaultValue = 2 };

// One remote value, kept as text.
struct CloudValue {
    std::string text;
    eCloudValueSource source = eCloudValueSource::StaticValue;

    // "true" or "1" in any case.
    bool BooleanValue() const;
    // The whole text as a 64-bit integer, else 0.
    int64_t LongValue() const;
    // The whole text as a number ('.' as the decimal mark, whatever the locale), else 0.
    double DoubleValue() const;
    const std::string& StringValue() const { return text; }
    std::vector<uint8_t> ByteArrayValue() const { return {text.begin(), text.end()}; }
};

struct CloudFetchInfo {
    eCloudFetchStatus lastFetchStatus = eCloudFetchStatus::Success;
    eCloudFetchFailureReason lastFetchFailureReason = eCloudFetchFailureReason::Error;
    // When throttling ends, UTC microseconds since 1970 (meaningful after a throttled failure).
    int64_t throttledEndTimeUnixMicros = 0;
};

// One analytics parameter in the service's three kinds.
struct CloudParameter {
    std::string name;
    std::variant<std::string, int64_t, double> value;
    bool operator==(const CloudParameter&) const = default;
};

// The service's predefined event and parameter names.
struct CloudNames {
    static constexpr const char* EventLogin = "login";
    static constexpr const char* EventTutorialBegin = "tutorial_begin";
    static constexpr const char* EventTutorialComplete = "tutorial_complete";
    static constexpr const char* EventLevelUp = "level_up";
    static constexpr const char* EventPostScore = "post_score";
    static constexpr const char* EventEarnVirtualCurrency = "earn_virtual_currency";
    static constexpr const char* EventSpendVirtualCurrency = "spend_virtual_currency";
    static constexpr const char* EventSelectContent = "select_content";
    static constexpr const char* EventLevelStart = "level_start";
    static constexpr const char* EventLevelEnd = "level_end";

    static constexpr const char* ParameterCharacter = "character";
    static constexpr const char* ParameterLevel = "level";
    static constexpr const char* ParameterScore = "score";
    static constexpr const char* ParameterVirtualCurrencyName = "virtual_currency_name";
    static constexpr const char* ParameterValue = "value";
    static constexpr const char* ParameterItemName = "item_name";
    static constexpr const char* ParameterContentType = "content_type";
    static constexpr const char* ParameterItemId = "item_id";
    static constexpr const char* ParameterSuccess = "success";
    static constexpr const char* ParameterCurrency = "currency";
};

class CloudServices {
public:
    virtual ~CloudServices() = default;

    // ---- start-up ----
    virtual void CheckAndFixDependencies(std::function<void(eCloudDependencyStatus)> done) = 0;

    // ---- installations: the id, or none when it could not be had ----
    virtual void GetInstallationId(std::function<void(std::optional<std::string>)> done) = 0;

    // ---- analytics ----
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<CloudParameter>& parameters) = 0;

    // ---- remote configuration ----
    virtual void SetDefaults(std::map<std::string, std::string> defaults, std::function<void()> done) = 0;
    // `done` runs when the fetch ended; Info() then tells how.
    virtual void Fetch(std::function<void()> done) = 0;
    virtual CloudFetchInfo Info() const = 0;
    // Makes the fetched values the active ones; `done` gets whether anything changed.
    virtual void Activate(std::function<void(bool)> done) = 0;
    virtual CloudValue GetValue(const std::string& key) const = 0;
    // After a failed fetch, a service with a fallback source puts its values in the fetched set once and
    // answers true; the caller then activates them as it would a successful fetch.
    virtual bool TakeFallback() { return false; }
};

} // namespace engine
