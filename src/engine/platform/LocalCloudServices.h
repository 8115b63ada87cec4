#pragma once
// The desktop cloud services. The dependency check always succeeds; the installation id is a UUID kept in
// the preferences; analytics events are written to the local analytics log (AnalyticsLog.h) while the
// setting "tracking.local_log" is on (the default); remote values come from a GET of the address
// "endpoints.remote_config" when it is set (time-out "remote_config.timeout_seconds", 10 s), otherwise from
// the game's defaults file in the assets and an optional file in the data folder, whose values win. Both
// sources count as server values. After a failed GET the two files are the fallback, taken once per run.
//
// Values are kept as text: strings as they are, other JSON values as compact JSON (null is absent).
// The check, the id and the fetch answer after "cloud.latency_seconds" (0.5) of real time, as a service
// across a network would; defaults and activation answer in the next frame.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/data/Json.h"
#include "engine/platform/CloudServices.h"

namespace engine {

class AnalyticsLog;
class HttpClient;
class Preferences;
class Settings;

struct LocalCloudOptions {
    std::shared_ptr<const Settings> settings;
    std::shared_ptr<Preferences> preferences;
    std::shared_ptr<HttpClient> http;
    // Null: events are not written anywhere.
    std::shared_ptr<AnalyticsLog> log;
    // The defaults file (a resource path) and the data folder's override file (a full path, may be empty).
    std::string defaultsResource = "Settings/RemoteConfig";
    std::string overrideFile;
};

class LocalCloudServices : public CloudServices {
public:
    static constexpr const char* kInstallationIdKey = "cloud_installation_id";
    static constexpr double kDefaultLatencySeconds = 0.5;
    static constexpr double kDefaultFetchTimeoutSeconds = 10.0;

    explicit LocalCloudServices(LocalCloudOptions options);

    void CheckAndFixDependencies(std::function<void(eCloudDependencyStatus)> done) override;
    void GetInstallationId(std::function<void(std::optional<std::string>)> done) override;

    void SetUserId(const std::string& userId) override { mUserId = userId; }
    void SetAnalyticsCollectionEnabled(bool enabled) override { mCollectionEnabled = enabled; }
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void LogEvent(const std::string& name, const std::vector<CloudParameter>& parameters) override;

    void SetDefaults(std::map<std::string, std::string> defaults, std::function<void()> done) override;
    void Fetch(std::function<void()> done) override;
    CloudFetchInfo Info() const override { return mState->info; }
    void Activate(std::function<void(bool)> done) override;
    CloudValue GetValue(const std::string& key) const override;
    bool TakeFallback() override;

    // Remote values of one JSON object as texts; errors name `file` (a non-object is one error).
    static std::map<std::string, std::string> ValuesAsText(const Json& object, const std::string& file,
                                                           std::vector<std::string>& errors);
    // The defaults file, then the override file over it.
    std::map<std::string, std::string> ReadFiles(std::vector<std::string>& errors) const;

    static Json ParametersToJson(const std::vector<CloudParameter>& parameters);

private:
    struct State {
        std::map<std::string, std::string> defaults;
        std::map<std::string, std::string> fetched;
        std::map<std::string, std::string> active;
        CloudFetchInfo info;
        bool fetchedSinceActivation = false;
        bool fallbackTaken = false;
    };
    bool LogEnabled() const;
    double Latency() const;
    // Runs `fn` on the main thread once `Latency()` seconds of real time have passed from now.
    void AnswerLater(std::function<void()> fn) const;

    LocalCloudOptions mOptions;
    std::shared_ptr<State> mState = std::make_shared<State>();
    std::string mUserId;
    bool mCollectionEnabled = true;
};

} // namespace engine
