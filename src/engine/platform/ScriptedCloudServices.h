#pragma once
// The cloud test double. It answers what the test scripted (dependency status, installation id, fetch
// status, failure reason and throttle end, server values) through the main-thread queue at the next frame,
// or holds every answer until the test releases it (HoldAnswers). It records what the game handed it.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/CloudServices.h"

namespace engine {

class ScriptedCloudServices : public CloudServices {
public:
    struct LoggedEvent {
        std::string name;
        std::vector<CloudParameter> parameters;
        // The parameter of that name, or null.
        const CloudParameter* Find(const std::string& parameter) const;
    };

    // ---- script ----
    eCloudDependencyStatus dependencyStatus = eCloudDependencyStatus::Available;
    std::optional<std::string> installationId = std::string("scripted-installation-id");
    // What the next fetch reports; a successful one takes serverValues as the fetched set.
    CloudFetchInfo nextFetch;
    std::map<std::string, std::string> serverValues;

    // Answers wait until ReleaseNext / ReleaseAll (then they arrive at the next frame, like any answer).
    void HoldAnswers(bool hold) { mHold = hold; }
    size_t HeldCount() const { return mHeld.size(); }
    bool ReleaseNext();
    void ReleaseAll();

    // ---- records ----
    std::vector<LoggedEvent> events;
    std::vector<std::pair<std::string, std::string>> userProperties;
    std::string userId;
    bool collectionEnabled = false;
    std::map<std::string, std::string> defaults;
    int dependencyChecks = 0;
    int idRequests = 0;
    int fetches = 0;
    int activations = 0;
    std::vector<std::string> EventNames() const;

    // ---- CloudServices ----
    void CheckAndFixDependencies(std::function<void(eCloudDependencyStatus)> done) override;
    void GetInstallationId(std::function<void(std::optional<std::string>)> done) override;
    void SetUserId(const std::string& id) override { userId = id; }
    void SetAnalyticsCollectionEnabled(bool enabled) override { collectionEnabled = enabled; }
    void SetUserProperty(const std::string& name, const std::string& value) override {
        userProperties.emplace_back(name, value);
    }
    void LogEvent(const std::string& name, const std::vector<CloudParameter>& parameters) override {
        events.push_back({name, parameters});
    }
    void SetDefaults(std::map<std::string, std::string> values, std::function<void()> done) override;
    void Fetch(std::function<void()> done) override;
    CloudFetchInfo Info() const override { return mInfo; }
    void Activate(std::function<void(bool)> done) override;
    CloudValue GetValue(const std::string& key) const override;

private:
    void Answer(std::function<void()> fn);

    bool mHold = false;
    std::deque<std::function<void()>> mHeld;
    CloudFetchInfo mInfo;
    std::map<std::string, std::string> mFetched;
    std::map<std::string, std::string> mActive;
    bool mHasFetched = false;
};

} // namespace engine
